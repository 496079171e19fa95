// Times THistoryStore::Keep of a 128-tag configuration into a gateway's history that is empty,
// or full with 10 or 100 entries (its limit: each keep also removes the oldest, as every keep
// does once a gateway has 100), under the given root. Prints the median wall and CPU time.
//   history_keep_bench ROOT RUNS
#include "history_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using qvs::history::THistoryEvent;
using qvs::history::THistoryStore;

namespace {

// About the size of a 128-tag Modbus kvr file.
std::string Configuration()
{
    std::string kvr = "[GENERAL]\r\nFILETYPE=MB\r\nFILEVERSION=1.0\r\n\r\n";
    for (int i = 0; i < 128; ++i)
        kvr += "[TAG" + std::to_string(i) + "]\r\nNAME=T" + std::to_string(i) +
               "\r\nSOURCE=Modbus Serial\r\nUNITID=1\r\nADDRESS=40001\r\nTYPE=Float\r\nENRON=No\r\n"
               "BITPOS=0\r\nREADONLY=No\r\nLIMITS=No\r\nALARM=No\r\nEMAIL=No\r\nSCALE=None\r\n\r\n";
    return kvr;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: history_keep_bench ROOT RUNS\n");
        return 2;
    }
    const std::string root = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::string kvr = Configuration();
    const std::string mac = "00:60:35:0A:00:01";
    std::int64_t time = 1797174000000LL;
    for (const int held : {0, 10, 100}) {
        // A full history stays full: each keep removes the oldest entry, as at the limit of 100.
        THistoryStore full(root + "/held" + std::to_string(held), std::max(1, held));
        for (int i = 0; i < held; ++i)
            full.Keep({mac, "send", "1118", "2.0.7-R", "127.0.0.1", 128, kvr, ++time});
        std::vector<double> wall, cpu;
        for (int i = 0; i < runs; ++i) {
            THistoryStore empty(root + "/empty" + std::to_string(i));
            THistoryStore& store = held == 0 ? empty : full;
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t cpuStart = std::clock();
            const auto kept = store.Keep({mac, "send", "1118", "2.0.7-R", "127.0.0.1", 128, kvr, ++time});
            cpu.push_back(double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
            wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (!kept.Kept()) {
                std::fprintf(stderr, "not kept: %s\n", kept.Warning.c_str());
                return 1;
            }
        }
        std::printf("keep into a history of %3d entries: %.2f ms wall, %.2f ms CPU (medians of %d)\n", held,
                    Median(wall), Median(cpu), runs);
    }
}
