// Fuzz target: one input is a run file's bytes, read as --replay and the
// kept best runs read them. A sound file must survive being written again
// unchanged; anything else must be refused with a reason. A crash, a hang or
// a run read from a file that fails its checks is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "play/run_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunRecord run;
    std::string error;
    if (!decodeRunRecord(data, size, run, error)) {
        if (error.empty()) std::abort();  // refused without a reason
        return 0;
    }
    const std::vector<std::uint8_t> again = encodeRunRecord(run);
    RunRecord back;
    if (!decodeRunRecord(again.data(), again.size(), back, error) || encodeRunRecord(back) != again) std::abort();
    return 0;
}
