/*
 * Turns a Message into the bytes of a packet and back. encodeMessage picks the layout by the
 * variant's alternative and fills a Writer, which opens with the kind byte; decodeMessage reads
 * that byte, hands the rest to a Reader and dispatches on the kind. A Reader's failure sticks, so
 * the decoders other than decodeKeys read all their fields first and judge the length before the
 * values. Nothing on the wire names a field, so an encoder branch and its decoder must keep the
 * same order and widths. batchesThatFit decides for the encoder how many key batches go into one
 * message.
 */
#include "network/wire.h"

#include <algorithm>
#include <type_traits>

#include "maze/game_state.h"

namespace {

// The values are the first byte of every packet, so both machines must agree on them. None is 0,
// so a packet that starts with a zero byte is of unknown kind.
enum Kind : uint8_t { HELLO = 1, START = 2, KEYS = 3, HASH = 4, PAUSE = 5, PING = 6, ECHO = 7, PLAN = 8 };

// A key message's fields before its batches, and each batch's before its keys.
constexpr std::size_t KEYS_HEADER_BYTES = 1 + 4 * 4 + 1;
constexpr std::size_t BATCH_HEADER_BYTES = 2;

// Applies the same cap on keys as encodeMessage, so that the size counted here is the size
// written: 3 keys take 2 + 6 = 8 bytes, 300 keys count as 255 and take 512.
std::size_t batchBytes(const KeyBatch& batch) {
    return BATCH_HEADER_BYTES + 2 * std::min(batch.keys.size(), MAX_KEYS_PER_TICK);
}

class Writer {
public:
    explicit Writer(Kind kind) { bytes.push_back(kind); }
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) { little(v, 2); }
    void u32(uint32_t v) { little(v, 4); }
    void u64(uint64_t v) { little(v, 8); }
    void name(const std::string& text) {
        // A longer text is cut, since Reader::name refuses a length above MAX_NAME_BYTES.
        const std::size_t n = std::min(text.size(), MAX_NAME_BYTES);
        u8(static_cast<uint8_t>(n));
        bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    }
    std::vector<uint8_t> bytes;

private:
    void little(uint64_t v, int n) {
        // Lowest byte first, by shifts, so the result does not depend on the machine's byte order:
        // 300 as a u16 goes out as 44, 1.
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// Reads fields in order; a read past the end fails, and so does every read
// after it, so that a message is checked once at its end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : rest(data) {}
    uint8_t u8() { return static_cast<uint8_t>(little(1)); }
    uint16_t u16() { return static_cast<uint16_t>(little(2)); }
    uint32_t u32() { return static_cast<uint32_t>(little(4)); }
    uint64_t u64() { return little(8); }
    // A name of printable ASCII, at most MAX_NAME_BYTES long.
    std::string name() {
        const std::size_t n = u8();
        // A length beyond the limit counts as an overrun, so the caller reports it as a wrong
        // length and not as a bad name.
        if (n > MAX_NAME_BYTES || n > rest.size()) return fail();
        std::string text(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
        rest = rest.subspan(n);
        // Bytes from 128 up are caught whether char is signed (negative, so below 32) or not
        // (above 126). The flag is never cleared, so one check covers all names read.
        for (char c : text)
            if (c < 32 || c > 126) badName = true;
        return text;
    }
    // ok tells that nothing was missing so far; atEnd also that nothing is left over, which a
    // complete message needs.
    bool ok() const { return !overrun; }
    bool atEnd() const { return !overrun && rest.empty(); }
    bool badName = false;

private:
    uint64_t little(std::size_t n) {
        if (overrun || rest.size() < n) {
            fail();
            return 0;
        }
        uint64_t v = 0;
        // Each byte is widened to 64 bits before the shift, because a shift by up to 56 would not
        // fit an int.
        for (std::size_t i = 0; i < n; ++i) v |= uint64_t{rest[i]} << (8 * i);
        rest = rest.subspan(n);
        return v;
    }
    // Emptying rest and setting overrun makes later reads yield 0 or an empty string. The empty
    // string returned lets name() fail in a single statement.
    std::string fail() {
        overrun = true;
        rest = {};
        return {};
    }
    std::span<const uint8_t> rest;
    bool overrun = false;
};

// A key as a keyboard gives it: a character (with the scan code of its key,
// or none), or character 0 and a scan code.
bool plausibleKey(KeyPress key) { return key.code != 0 || key.scan != 0; }

// Takes the values from 0 to HUNTER's, so a kind numbered above HUNTER is refused until this bound
// moves.
bool validKind(uint8_t kind) { return kind <= static_cast<uint8_t>(PlayerKind::HUNTER); }

std::optional<Message> decodeHello(Reader& in, std::string& error) {
    Hello hello;
    // The protocol number is passed on whatever it is, so that a hello from another version still
    // decodes and the caller can compare it.
    hello.protocol = in.u16();
    hello.game = in.name();
    hello.build = in.name();
    if (!in.atEnd()) {
        error = "a hello of the wrong length";
        return std::nullopt;
    }
    if (in.badName) {
        error = "a hello whose names are not printable text";
        return std::nullopt;
    }
    return hello;
}

std::optional<Message> decodeStart(Reader& in, std::string& error) {
    StartGame start;
    // The time, level and kinds stay raw integers until the checks below have passed; only then
    // are they cast to their types, so that no enum ever holds an unknown value. A short message
    // yields zeros here, which the length check catches first.
    const uint64_t time = in.u64();
    const uint8_t level = in.u8();
    const uint8_t left = in.u8();
    const uint8_t right = in.u8();
    start.inputDelay = in.u8();
    start.copies = in.u8();
    if (!in.atEnd()) {
        error = "a start of the wrong length";
    } else if (time >= static_cast<uint64_t>(DAY_CYCLES)) {
        error = "a start time beyond the day";
    } else if (level < 1 || level > MAX_LEVEL) {
        error = "a start at level " + std::to_string(level);
    } else if (!validKind(left) || !validKind(right)) {
        error = "a start with an unknown kind of player";
    } else if (start.inputDelay < 1 || start.inputDelay > MAX_INPUT_DELAY) {
        error = "an input delay of " + std::to_string(start.inputDelay) + " ticks";
    } else if (start.copies < 1 || start.copies > MAX_COPIES) {
        error = "a start with " + std::to_string(start.copies) + " copies of each tick's keys";
    } else {
        start.startTime = static_cast<HostTime>(time);
        start.firstLevel = level;
        start.left = static_cast<PlayerKind>(left);
        start.right = static_cast<PlayerKind>(right);
        return start;
    }
    return std::nullopt;
}

std::optional<Message> decodeKeys(Reader& in, std::size_t size, std::string& error) {
    TickBatches message;
    message.sequence = in.u32();
    message.missed = in.u32();
    message.acknowledged = in.u32();
    message.firstTick = in.u32();
    const std::size_t count = in.u8();
    // Counts the bytes that the header and the batch headers claim, kind byte included, to be
    // compared with size, which is the whole packet's.
    std::size_t expected = KEYS_HEADER_BYTES;
    if (!in.ok()) {
        error = "a key message of " + std::to_string(size) + " bytes";
        return std::nullopt;
    }
    if (count > MAX_BATCHES_PER_MESSAGE) {
        error = "a key message of " + std::to_string(count) + " batches";
        return std::nullopt;
    }
    for (std::size_t b = 0; b < count; ++b) {
        KeyBatch batch;
        const uint8_t flags = in.u8();
        const std::size_t keys = in.u8();
        // The claimed keys are added before any is read or room reserved. A packet of 22 bytes
        // with one batch of 2 keys claims 18 + 2 + 4 = 24, so the loop stops and the check after
        // it reports the length.
        expected += BATCH_HEADER_BYTES + 2 * keys;
        if (!in.ok() || expected > size) break;
        // Bit 0 is ended and the bits above it are the StopReason, at most 2, so the largest valid
        // value is 2 * 2 + 1 = 5; 6 and 7 would give a reason of 3, which does not exist.
        if (flags > 5) {
            error = "a key batch with unknown flags";
            return std::nullopt;
        }
        batch.ended = (flags & 1) != 0;
        batch.stop = static_cast<StopReason>(flags >> 1);
        batch.keys.reserve(keys);
        for (std::size_t i = 0; i < keys; ++i) {
            // The braces guarantee that the two reads run left to right, in the order of the
            // bytes; the arguments of a function call would not.
            const KeyPress key{in.u8(), in.u8()};
            if (!plausibleKey(key)) {
                error = "a key that no keyboard types (" + std::to_string(key.code) + ", " + std::to_string(key.scan) + ")";
                return std::nullopt;
            }
            batch.keys.push_back(key);
        }
        message.batches.push_back(std::move(batch));
    }
    // Catches both ways to be wrong: a loop left early, where more was claimed than came, and
    // bytes left over after the last batch.
    if (expected != size || !in.atEnd()) {
        error = "a key message of " + std::to_string(size) + " bytes for " + std::to_string(count) + " batches";
        return std::nullopt;
    }
    return message;
}

std::optional<Message> decodePlan(Reader& in, std::string& error) {
    Plan plan;
    plan.fromTick = in.u32();
    plan.inputDelay = in.u8();
    plan.copies = in.u8();
    if (!in.atEnd()) error = "a plan of the wrong length";
    else if (plan.inputDelay < 1 || plan.inputDelay > MAX_INPUT_DELAY)
        error = "a plan of an input delay of " + std::to_string(plan.inputDelay) + " ticks";
    else if (plan.copies < 1 || plan.copies > MAX_COPIES)
        error = "a plan of " + std::to_string(plan.copies) + " copies of each tick's keys";
    else return plan;
    return std::nullopt;
}

}  // namespace

std::size_t batchesThatFit(std::span<const KeyBatch> batches) {
    std::size_t bytes = KEYS_HEADER_BYTES, n = 0;
    // The first batch is taken whatever its size, so that a message with batches always carries
    // one. Three batches of 255 keys give 18 + 512 + 512 = 1042 bytes after two, and 1554 with the
    // third, so the result is 2. An empty span gives 0.
    while (n < batches.size() && n < MAX_BATCHES_PER_MESSAGE &&
           (n == 0 || bytes + batchBytes(batches[n]) <= MAX_MESSAGE_BYTES))
        bytes += batchBytes(batches[n++]);
    return n;
}

std::vector<uint8_t> encodeMessage(const Message& message) {
    // Every branch must return the same type, as std::visit requires. The last branch takes
    // whatever alternative is left, now Ping, so a new message type needs a branch of its own
    // before it.
    return std::visit(
        [](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Hello>) {
                Writer out(HELLO);
                out.u16(m.protocol);
                out.name(m.game);
                out.name(m.build);
                return out.bytes;
            } else if constexpr (std::is_same_v<M, StartGame>) {
                Writer out(START);
                out.u64(static_cast<uint64_t>(m.startTime));
                out.u8(static_cast<uint8_t>(m.firstLevel));
                out.u8(static_cast<uint8_t>(m.left));
                out.u8(static_cast<uint8_t>(m.right));
                out.u8(m.inputDelay);
                out.u8(m.copies);
                return out.bytes;
            } else if constexpr (std::is_same_v<M, TickBatches>) {
                Writer out(KEYS);
                out.u32(m.sequence);
                out.u32(m.missed);
                out.u32(m.acknowledged);
                out.u32(m.firstTick);
                // The count byte and the loop use the same number, so batches that do not fit are
                // left out whole and the message stays well formed.
                const std::size_t count = batchesThatFit(m.batches);
                out.u8(static_cast<uint8_t>(count));
                for (std::size_t b = 0; b < count; ++b) {
                    const KeyBatch& batch = m.batches[b];
                    out.u8(static_cast<uint8_t>((batch.ended ? 1 : 0) | static_cast<uint8_t>(batch.stop) << 1));
                    const std::size_t n = std::min(batch.keys.size(), MAX_KEYS_PER_TICK);
                    out.u8(static_cast<uint8_t>(n));
                    for (std::size_t i = 0; i < n; ++i) {
                        out.u8(batch.keys[i].code);
                        out.u8(batch.keys[i].scan);
                    }
                }
                return out.bytes;
            } else if constexpr (std::is_same_v<M, Plan>) {
                Writer out(PLAN);
                out.u32(m.fromTick);
                out.u8(m.inputDelay);
                out.u8(m.copies);
                return out.bytes;
            } else if constexpr (std::is_same_v<M, StateHash>) {
                Writer out(HASH);
                out.u32(m.tick);
                out.u64(m.hash);
                return out.bytes;
            } else if constexpr (std::is_same_v<M, PauseChange>) {
                Writer out(PAUSE);
                out.u8(m.paused ? 1 : 0);
                return out.bytes;
            } else {
                Writer out(m.echo ? ECHO : PING);
                out.u32(m.sequence);
                return out.bytes;
            }
        },
        message);
}

std::optional<Message> decodeMessage(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.empty()) {
        error = "an empty message";
        return std::nullopt;
    }
    // The Reader starts after the kind byte, while decodeKeys gets the full size because
    // KEYS_HEADER_BYTES counts that byte.
    Reader in(bytes.subspan(1));
    // For messages with no more to check than their length. The message passed in is built from
    // reads already made, so atEnd sees the position after the last field.
    auto exact = [&](const char* what, auto message) -> std::optional<Message> {
        if (in.atEnd()) return message;
        error = std::string(what) + " of the wrong length";
        return std::nullopt;
    };
    switch (bytes[0]) {
    case HELLO: return decodeHello(in, error);
    case START: return decodeStart(in, error);
    case KEYS: return decodeKeys(in, bytes.size(), error);
    case PLAN: return decodePlan(in, error);
    case HASH: {
        StateHash hash;
        hash.tick = in.u32();
        hash.hash = in.u64();
        return exact("a state hash", hash);
    }
    case PAUSE: {
        const uint8_t paused = in.u8();
        // The value is judged only when the length is right; otherwise exact reports the length.
        if (in.atEnd() && paused > 1) {
            error = "a pause that is neither on nor off";
            return std::nullopt;
        }
        return exact("a pause", PauseChange{paused == 1});
    }
    // Both have the same layout, and the kind byte alone carries the echo flag.
    case PING:
    case ECHO: {
        const uint32_t sequence = in.u32();
        return exact("a ping", Ping{sequence, bytes[0] == ECHO});
    }
    default: error = "a message of unknown kind " + std::to_string(bytes[0]); return std::nullopt;
    }
}
