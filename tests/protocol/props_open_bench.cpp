// Times the reads of the properties dialog's opening (GETNET and GETLOG), for
// scripts/bench/props_open.sh:
//   props_open_bench HOST COUNT  -> one line per opening, its exchange time in seconds.
#include "device_properties.h"
#include "gateway_exchange.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: props_open_bench HOST COUNT\n");
        return 2;
    }
    const qvs::PropsTarget target{argv[1], ""};
    const int count = std::atoi(argv[2]);
    qvs::GatewayExchange exchange;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const qvs::NetworkRead read = qvs::GetKavroNetwork(exchange, target);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!read.Ok() || !read.Errors.empty()) {
            std::fprintf(stderr, "opening %d failed\n", i + 1);
            return 1;
        }
        std::printf("%.6f\n", took.count());
    }
    return 0;
}
