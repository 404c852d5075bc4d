/*
 * Turns a list of named sounds into one binary file and back again. The file is a 12-byte header,
 * a table of names with offsets and sizes, then the sound data in table order. Numbers are
 * little-endian whatever the machine, because both directions shift single bytes. The reader
 * checks each length against the buffer before using it and gives up at the first mismatch.
 */
#include "Bank.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace datagen {

namespace {
constexpr char kMagic[4] = {'M', '3', 'S', 'B'};
constexpr uint32_t kVersion = 1;

void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

void writeBank(const std::filesystem::path& path, const std::vector<BankEntry>& entries) {
    std::vector<uint8_t> head(kMagic, kMagic + 4);
    put(head, kVersion, 4);
    put(head, static_cast<uint32_t>(entries.size()), 4);
    size_t tableSize = 0;
    for (const auto& e : entries) tableSize += 2 + e.name.size() + 8;
    // Offsets count from the start of the file: entries "a" (10 bytes) and "bc" (5 bytes) need a
    // table of 11 + 12 = 23 bytes, so their data starts at 12 + 23 = 35 and at 45.
    uint32_t offset = static_cast<uint32_t>(head.size() + tableSize);
    for (const auto& e : entries) {
        put(head, static_cast<uint32_t>(e.name.size()), 2);
        head.insert(head.end(), e.name.begin(), e.name.end());
        put(head, offset, 4);
        put(head, static_cast<uint32_t>(e.data.size()), 4);
        offset += static_cast<uint32_t>(e.data.size());
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    for (const auto& e : entries)
        f.write(reinterpret_cast<const char*>(e.data.data()), static_cast<std::streamsize>(e.data.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

std::optional<std::vector<BankEntry>> readBank(const std::vector<uint8_t>& b) {
    size_t at = 0;
    auto get = [&](int bytes, uint32_t& v) {
        if (at + bytes > b.size()) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
        at += bytes;
        return true;
    };
    // Magic, version and count take 12 bytes; the size test comes first so that memcmp stays
    // inside the buffer.
    if (b.size() < 12 || std::memcmp(b.data(), kMagic, 4) != 0) return std::nullopt;
    at = 4;
    uint32_t version = 0, count = 0;
    if (!get(4, version) || version != kVersion || !get(4, count)) return std::nullopt;
    std::vector<BankEntry> out;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t len = 0, offset = 0, size = 0;
        if (!get(2, len) || at + len > b.size()) return std::nullopt;
        std::string name(b.begin() + at, b.begin() + at + len);
        at += len;
        if (!get(4, offset) || !get(4, size)) return std::nullopt;
        // Added in 64 bits, since two large 32-bit values could wrap round and pass the test.
        if (static_cast<uint64_t>(offset) + size > b.size()) return std::nullopt;
        out.push_back({std::move(name), std::vector<uint8_t>(b.begin() + offset, b.begin() + offset + size)});
    }
    return out;
}

std::optional<std::vector<BankEntry>> readBankFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    return readBank(std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {}));
}

}  // namespace datagen
