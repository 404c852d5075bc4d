#pragma once
// The sound bank file: named sounds in one file (the layout is in tools/datagen/README.md).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

struct BankEntry {
    std::string name;
    std::vector<uint8_t> data;  // a whole RIFF/WAVE file
};

void writeBank(const std::filesystem::path& path, const std::vector<BankEntry>& entries);

// Nothing for a file that is not a whole, well-formed bank (bad magic or version, an entry reaching past
// the end of the file).
std::optional<std::vector<BankEntry>> readBank(const std::vector<uint8_t>& bytes);
std::optional<std::vector<BankEntry>> readBankFile(const std::filesystem::path& path);

}  // namespace datagen
