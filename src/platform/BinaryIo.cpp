/*
 * Holds the slow paths of the byte buffer reader and writer, and the stdio-backed binary file. A
 * read past the end zero-fills what is missing and sets short_. The position still advances by the
 * full count, so later reads stay short too. Writes either grow the buffer or set writeFailed_,
 * which close() reports.
 */
#include "platform/BinaryIo.h"

#include <algorithm>

namespace ns {

void ByteReader::readShort(uint8_t* out, std::size_t n) {
    std::size_t avail = remaining();
    std::size_t take = std::min(n, avail);
    if (take) std::memcpy(out, data_ + pos_, take);
    if (take < n) {
        std::memset(out + take, 0, n - take);
        short_ = true;
    }
    // pos_ advances by the full n even on a short read. For example, reading 4 bytes at pos 8 of a
    // 10-byte buffer leaves pos at 12, where remaining() is 0.
    pos_ += n;
}

void ByteReader::fill(void* out, std::size_t n) {
    std::size_t take = std::min(n, remaining());
    if (take) std::memcpy(out, data_ + pos_, take);
    // Unlike readShort, the missing tail of out is left as it was.
    if (take < n) short_ = true;
    pos_ += n;
}

void ByteWriter::writeGrowing(const uint8_t* data, std::size_t n) {
    // Resizing to pos_+n zero-fills any gap a seek left. For example, with size 4, pos 10 and n 2,
    // the buffer becomes 12 bytes and bytes 4 to 9 are zero.
    if (buf_.size() < pos_ + n) buf_.resize(pos_ + n);
    if (n) std::memcpy(buf_.data() + pos_, data, n);
    pos_ += n;
}

bool BinaryFile::open(const std::filesystem::path& path, Mode mode) {
    close();
    // Create opens with "w+b", which truncates an existing file and still allows reading back.
    const char* m = mode == Mode::Read ? "rb" : mode == Mode::Update ? "r+b" : "w+b";
    file_ = std::fopen(path.string().c_str(), m);
    short_ = false;
    writeFailed_ = false;
    return file_ != nullptr;
}

bool BinaryFile::close() {
    bool ok = !writeFailed_;
    if (file_) {
        // fclose flushes buffered data, so a write that fails only at this point still makes close
        // return false.
        if (std::fclose(file_) != 0) ok = false;
        file_ = nullptr;
    }
    return ok;
}

void BinaryFile::readRaw(uint8_t* out, std::size_t n) {
    std::size_t got = file_ ? std::fread(out, 1, n, file_) : 0;
    if (got < n) {
        std::memset(out + got, 0, n - got);
        short_ = true;
    }
}

void BinaryFile::writeRaw(const uint8_t* data, std::size_t n) {
    // A failed write stays recorded in writeFailed_ until the next open.
    if (!file_ || std::fwrite(data, 1, n, file_) != n) writeFailed_ = true;
}

bool BinaryFile::seek(uint64_t pos) {
    return file_ && fseeko(file_, static_cast<off_t>(pos), SEEK_SET) == 0;
}

uint64_t BinaryFile::tell() {
    if (!file_) return 0;
    off_t p = ftello(file_);
    // ftello returns -1 on error, which is reported here as 0.
    return p < 0 ? 0 : static_cast<uint64_t>(p);
}

uint64_t BinaryFile::size() {
    if (!file_) return 0;
    off_t here = ftello(file_);
    // The size is measured by seeking to the end, then the earlier position is restored.
    fseeko(file_, 0, SEEK_END);
    off_t end = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

} // namespace ns
