/*
 * Reads and writes bank files and decodes their sounds on demand. fromBytes walks the table with a
 * bounds-checked Reader and makes entries that point into one shared copy of the file. find() has
 * the current audio backend decode an entry once and keeps the outcome. Entries are shared between
 * banks by addAll, so a decode through one bank serves the others.
 */
#include "platform/audio/SoundBank.h"

#include "AppLog.h"
#include "platform/audio/AudioBackend.h"

namespace platform {

namespace {

// Reads the little-endian integers of a bank's header, refusing to run past its end.
struct Reader {
    std::string_view bytes;
    size_t at = 0;
    bool ok = true;
    // Once a read fails, ok stays false and later reads give 0, so callers may check after several
    // reads. The bytes 2C 01 with width 2 give 0x012C, which is 300.
    uint32_t u(int width) {
        if (!ok || bytes.size() - at < static_cast<size_t>(width)) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = width - 1; i >= 0; --i)
            v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        at += static_cast<size_t>(width);
        return v;
    }
    std::string_view take(size_t n) {
        // at never passes the end, so the subtraction cannot wrap, whereas at + n could.
        if (!ok || bytes.size() - at < n) {
            ok = false;
            return {};
        }
        auto s = bytes.substr(at, n);
        at += n;
        return s;
    }
};

// Writes the lowest byte first, the reverse of Reader::u: 300 with width 2 becomes 2C 01. Bits
// above the width are dropped.
void put(std::string& out, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::shared_ptr<SoundBank> SoundBank::fromBytes(std::string_view path, std::string bytes,
                                                std::string* error) {
    // The views below point into this string, so its address must stay fixed; each entry shares
    // its ownership.
    const auto file = std::make_shared<const std::string>(std::move(bytes));
    const std::string_view all = *file;
    Reader r{all};
    const auto magic = r.take(4);
    const uint32_t version = r.u(4);
    const uint32_t count = r.u(4);
    auto broken = [&](const std::string& why) -> std::shared_ptr<SoundBank> {
        if (error) *error = "broken sound bank " + std::string(path) + ": " + why;
        return nullptr;
    };
    if (!r.ok || magic != "M3SB") return broken("not a sound bank");
    if (version != VERSION) return broken("version " + std::to_string(version));
    struct Listed {
        std::string name;
        uint32_t offset, size;
    };
    std::vector<Listed> entries;
    // The count comes from the file, so nothing is reserved for it and the loop stops at the first
    // read past the end.
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        const uint32_t len = r.u(2);
        Listed e{std::string(r.take(len)), 0, 0};
        e.offset = r.u(4);
        e.size = r.u(4);
        if (r.ok) entries.push_back(std::move(e));
    }
    if (!r.ok) return broken("the table of sounds runs past the end");
    auto bank = std::make_shared<SoundBank>();
    for (auto& e : entries) {
        // Subtracting avoids a 32-bit overflow of offset + size. In a file of 100 bytes, offset 90
        // with size 20 fails because only 10 bytes are left.
        if (e.offset > all.size() || e.size > all.size() - e.offset) {
            AppLog::tr("[SoundBank]", std::string(path), ": the sound", e.name, "lies outside the file");
            continue;
        }
        auto entry = std::make_shared<Entry>();
        entry->file = file;
        entry->bytes = all.substr(e.offset, e.size);
        entry->bankPath = std::string(path);
        // When a name is listed twice, the later sound wins.
        bank->_sounds[std::move(e.name)] = std::move(entry);
    }
    return bank;
}

std::string SoundBank::encode(const std::map<std::string, std::string>& sounds) {
    std::string head = "M3SB";
    put(head, VERSION, 4);
    put(head, static_cast<uint32_t>(sounds.size()), 4);
    size_t tableSize = 0;
    // Each table row takes 2 bytes of name length, the name, and 8 bytes of offset and size. The
    // table's full length must be known first, as offsets count from the file's start: a single
    // sound "ab" begins at 12 + 12 = 24.
    for (const auto& [name, data] : sounds) tableSize += 2 + name.size() + 8;
    size_t offset = head.size() + tableSize;
    std::string body;
    for (const auto& [name, data] : sounds) {
        put(head, static_cast<uint32_t>(name.size()), 2);
        head += name;
        put(head, static_cast<uint32_t>(offset), 4);
        put(head, static_cast<uint32_t>(data.size()), 4);
        offset += data.size();
        body += data;
    }
    return head + body;
}

std::shared_ptr<Sample> SoundBank::find(std::string_view name) const {
    auto it = _sounds.find(name);
    if (it == _sounds.end()) return nullptr;
    Entry& e = *it->second;
    if (!e.tried) {
        // Set whatever the outcome, so a sound that fails is neither decoded nor logged again.
        e.tried = true;
        e.sample = AudioBackend::current().loadSample(e.bytes, name);
        if (!e.sample) AppLog::tr("[SoundBank]", e.bankPath, ": cannot decode the sound", std::string(name));
    }
    return e.sample;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    out.reserve(_sounds.size());
    for (const auto& [name, e] : _sounds) out.push_back(name);
    return out;
}

void SoundBank::add(const std::string& name, std::shared_ptr<Sample> sample) {
    auto e = std::make_shared<Entry>();
    // Stops find() from trying to decode an entry that has no bytes.
    e->tried = true;
    e->sample = std::move(sample);
    _sounds[name] = std::move(e);
}

void SoundBank::addAll(const SoundBank& other) {
    // Copies the pointers, not the entries, so clearing the other bank leaves these sounds intact.
    for (const auto& [name, e] : other._sounds) _sounds[name] = e;
}

}  // namespace platform
