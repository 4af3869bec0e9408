// Fuzz target: one input is what a server sends back to the remote
// configuration's GET (status line, headers, body), played through a fake
// connection that hands it over in pieces of the sizes the first byte
// picks, then read as the service reads it (the Retry-After header, the
// JSON body). No network is used. Any outcome but a reply or an error
// text is a finding.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/json_file.h"
#include "platform/sdk/http_client.h"
#include "platform/sdk/http_reply_reader.h"

namespace {

class PlayedBack : public eng::sdk::HttpConnection {
public:
    PlayedBack(std::string_view answer, std::size_t piece) : answer_(answer), piece_(piece) {}
    long read(char* buffer, std::size_t size, eng::sdk::HttpDeadline, std::string&) override {
        const std::size_t n = std::min({size, piece_, answer_.size()});
        std::memcpy(buffer, answer_.data(), n);
        answer_.remove_prefix(n);
        return static_cast<long>(n);
    }
    bool write(std::string_view, eng::sdk::HttpDeadline, std::string&) override { return true; }

private:
    std::string_view answer_;
    std::size_t piece_;
};

}  // namespace

// The test program links this file too, under another name, to replay the findings.
#ifndef PARKING_FUZZ_ENTRY
#define PARKING_FUZZ_ENTRY LLVMFuzzerTestOneInput
#endif

extern "C" int PARKING_FUZZ_ENTRY(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64 * 97;  // 1 byte at a time up to about 6 KB
    PlayedBack connection(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), piece);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const eng::sdk::HttpReply reply = eng::sdk::readHttpReply(connection, deadline);
    eng::sdk::retryAfterTime(reply.retryAfter, std::chrono::system_clock::now());
    nlohmann::json document;
    std::string error;
    eng::parseJsonText(reply.body, document, error);
    return 0;
}
