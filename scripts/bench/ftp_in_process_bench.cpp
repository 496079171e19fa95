// Not a test: the in-process side of scripts/bench/ftp_vs_curl.sh. Puts and gets one package
// through the site transfer sequence (connect, log on, store, or list and retrieve, quit) and
// through libcurl's FTP (a fresh handle each time, as curl's own program makes one), taking
// turns, against the same server. No process start-up and no password check: what is left is
// the two FTP clients. Prints best and median ms and their ratios.
//   ftp_in_process_bench HOST PORT USER PASSWORD PACKAGE RUNS
#include "ftp_site_transfer.h"
#include "progress_observer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Upload {
    const std::string* Bytes;
    std::size_t At = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto& upload = *static_cast<Upload*>(user);
    const size_t n = std::min(size * count, upload.Bytes->size() - upload.At);
    std::memcpy(buffer, upload.Bytes->data() + upload.At, n);
    upload.At += n;
    return n;
}

size_t WriteDownload(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// One transfer with a handle of its own, in active mode from the control connection's address.
bool CurlTransfer(const std::string& url, const std::string* put, std::string* got)
{
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    Upload upload{put};
    if (put) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(put->size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteDownload);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, got);
    }
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD PACKAGE RUNS\n", argv[0]);
        return 2;
    }
    qvs::FtpSettings settings;
    settings.Host = argv[1];
    settings.Port = std::atoi(argv[2]);
    settings.User = argv[3];
    settings.Password = argv[4];
    std::ifstream file(argv[5], std::ios::binary);
    const std::string package((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const int runs = std::atoi(argv[6]);
    const std::string url = "ftp://" + settings.User + ":" + settings.Password + "@" + settings.Host + ":" +
                            std::to_string(settings.Port) + "/" + qvs::kSiteFtpFile;
    curl_global_init(CURL_GLOBAL_DEFAULT);

    std::map<std::string, std::vector<double>> times;
    qvs::SilentProgress silent;
    for (int run = 0; run < runs; ++run) {
        std::string got;
        auto start = Clock::now();
        if (!qvs::FtpSiteTransfer(settings, silent).Upload(package).Completed())
            return std::fprintf(stderr, "the sequence's put failed\n"), 1;
        times["qput"].push_back(MsSince(start));

        start = Clock::now();
        if (!CurlTransfer(url, &package, nullptr))
            return std::fprintf(stderr, "libcurl's put failed\n"), 1;
        times["cput"].push_back(MsSince(start));

        start = Clock::now();
        if (!qvs::FtpSiteTransfer(settings, silent).Download(got).Completed() || got != package)
            return std::fprintf(stderr, "the sequence's get failed\n"), 1;
        times["qget"].push_back(MsSince(start));

        got.clear();
        start = Clock::now();
        if (!CurlTransfer(url, nullptr, &got) || got != package)
            return std::fprintf(stderr, "libcurl's get failed\n"), 1;
        times["cget"].push_back(MsSince(start));
    }
    for (const char* what : {"put", "get"}) {
        const auto& ours = times[std::string("q") + what];
        const auto& theirs = times[std::string("c") + what];
        const double oursBest = *std::min_element(ours.begin(), ours.end());
        const double theirsBest = *std::min_element(theirs.begin(), theirs.end());
        std::printf("%s in process: sequence %.1f ms (%.1f ms), libcurl %.1f ms (%.1f ms), ratio %.2f (%.2f)\n", what,
                    oursBest, Median(ours), theirsBest, Median(theirs), oursBest / theirsBest,
                    Median(ours) / Median(theirs));
    }
    return 0;
}
