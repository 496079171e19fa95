// Times adding files one by one to a web-site package and saving it, as the document does:
// TKavroSite::Add for each file, then SaveToFile. For comparison, the same adds done the naive
// way, inserting each entry in front of the data area of one buffer.
// Usage: site_add_bench RUNS FOLDER FILES...
#include "kavro_site.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace qvs;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Put32(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// The layout's literal add: the block appended, then the entry inserted at 8 + 26 N, moving
// the whole data area.
void NaiveAdd(std::string& bytes, int& count, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string block(4, '\0');
    Put32(block, 0, static_cast<std::uint32_t>(data.size()));
    bytes += block + data;
    std::string entry(26, '\0');
    const std::string name = SiteFileName(path);
    std::memcpy(entry.data(), name.data(), std::min<std::size_t>(name.size(), 19));
    Put32(entry, 20, static_cast<std::uint32_t>(data.size()));
    bytes.insert(8 + 26 * static_cast<std::size_t>(count), entry);
    ++count;
    Put32(bytes, 4, static_cast<std::uint32_t>(bytes.size()));
    bytes[2] = static_cast<char>(count & 0xff);
    bytes[3] = static_cast<char>(count >> 8);
}

struct Figures {
    std::vector<double> Adds, Total, Naive;
};

double Median(std::vector<double>& v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Report(const char* what, Figures& f)
{
    const double adds = Median(f.Adds), total = Median(f.Total), naive = Median(f.Naive);
    std::printf("%s\n  adds + save: median %6.2f ms, max %6.2f ms   (adds alone %5.2f ms; the naive layout's adds %5.2f ms)\n",
                what, total, f.Total.back(), adds, naive);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const int runs = std::atoi(argv[1]);
    const std::string folder = argv[2];
    const std::vector<std::string> files(argv + 3, argv + argc);
    const std::string big = folder + "/big.bin";
    std::ofstream(big, std::ios::binary) << std::string(1400 * 1024, 'b');

    for (const bool prefilled : {false, true}) {
        Figures f;
        for (int run = 0; run < runs; ++run) {
            TKavroSite start;
            if (prefilled && !start.Add(big)) return 1;
            const std::string path = folder + "/bench.kwp";
            std::remove(path.c_str());

            TKavroSite site = start;
            site.SetFileName(path);
            const auto t0 = std::chrono::steady_clock::now();
            for (const std::string& file : files)
                if (!site.Add(file)) return 1;
            const auto added = std::chrono::steady_clock::now();
            if (!site.SaveToFile()) return 1;
            const auto saved = std::chrono::steady_clock::now();
            f.Adds.push_back(Ms(added - t0));
            f.Total.push_back(Ms(saved - t0));

            const auto t1 = std::chrono::steady_clock::now();
            std::string bytes = start.Bytes();
            int count = start.Count();
            for (const std::string& file : files) NaiveAdd(bytes, count, file);
            f.Naive.push_back(Ms(std::chrono::steady_clock::now() - t1));
            if (bytes != site.Bytes()) {
                std::fprintf(stderr, "the naive layout differs\n");
                return 1;
            }
        }
        char what[96];
        std::snprintf(what, sizeof what, "%zu files added one by one to %s package, then saved", files.size(),
                      prefilled ? "a 1.4 MB" : "an empty");
        Report(what, f);
    }
    return 0;
}
