#pragma once
// Little-endian primitives over a byte buffer or an open file. Reading past the end yields zeros and
// marks the reader short, so a file that ends early leaves the remaining fields zero.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ns {

template <class Derived> class PrimitiveReader {
  public:
    uint8_t u8() {
        uint8_t b = 0;
        self().readRaw(&b, 1);
        return b;
    }
    uint16_t u16() {
        uint8_t b[2];
        self().readRaw(b, 2);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        uint8_t b[4];
        self().readRaw(b, 4);
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    void bytes(void* out, std::size_t n) { self().readRaw(static_cast<uint8_t*>(out), n); }

  private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

template <class Derived> class PrimitiveWriter {
  public:
    void u8(uint32_t v) {
        uint8_t b = static_cast<uint8_t>(v);
        self().writeRaw(&b, 1);
    }
    void u16(uint32_t v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        self().writeRaw(b, 2);
    }
    void u32(uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        self().writeRaw(b, 4);
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    }
    void bytes(const void* data, std::size_t n) { self().writeRaw(static_cast<const uint8_t*>(data), n); }

  private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

// Reads from a borrowed buffer; the buffer must outlive the reader.
class ByteReader : public PrimitiveReader<ByteReader> {
  public:
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const std::vector<uint8_t>& v) : data_(v.data()), size_(v.size()) {}
    // Inline while the bytes are present; the short read goes out of line.
    void readRaw(uint8_t* out, std::size_t n) {
        if (pos_ <= size_ && n <= size_ - pos_) {
            if (n) std::memcpy(out, data_ + pos_, n);
            pos_ += n;
            return;
        }
        readShort(out, n);
    }
    // Copies what is present of the next n bytes and leaves the rest of out as it was, for callers that
    // read a block into cleared memory; marks the reader short like readRaw.
    void fill(void* out, std::size_t n);
    void seek(std::size_t pos) { pos_ = pos; }
    void skip(std::size_t n) { pos_ = (n > size_ - std::min(pos_, size_)) ? size_ + 1 : pos_ + n; }
    std::size_t pos() const { return pos_; }
    std::size_t size() const { return size_; }
    std::size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    bool isShort() const { return short_; }

  private:
    void readShort(uint8_t* out, std::size_t n);

    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool short_ = false;
};

// Appends to (or patches) an owned buffer.
class ByteWriter : public PrimitiveWriter<ByteWriter> {
  public:
    // Inline when the bytes go over or right behind the end within the reserved room; growing goes out
    // of line.
    void writeRaw(const uint8_t* data, std::size_t n) {
        if (pos_ + n <= buf_.size()) {
            if (n) std::memcpy(buf_.data() + pos_, data, n);
            pos_ += n;
            return;
        }
        if (pos_ == buf_.size() && n <= buf_.capacity() - pos_) {
            buf_.insert(buf_.end(), data, data + n);
            pos_ += n;
            return;
        }
        writeGrowing(data, n);
    }
    // Room for n bytes in all, so that writing them never reallocates.
    void reserve(std::size_t n) { buf_.reserve(n); }
    // Further writes go to pos; the buffer grows with zeros when pos lies beyond its end.
    void seek(std::size_t pos) { pos_ = pos; }
    std::size_t pos() const { return pos_; }
    std::vector<uint8_t>& buffer() { return buf_; }
    const std::vector<uint8_t>& buffer() const { return buf_; }
    std::vector<uint8_t> take() { return std::move(buf_); }

  private:
    void writeGrowing(const uint8_t* data, std::size_t n);

    std::vector<uint8_t> buf_;
    std::size_t pos_ = 0;
};

// A binary file open for reading, update or creation, with absolute seeks.
class BinaryFile : public PrimitiveReader<BinaryFile>, public PrimitiveWriter<BinaryFile> {
  public:
    enum class Mode { Read, Update, Create };
    BinaryFile() = default;
    BinaryFile(const std::filesystem::path& path, Mode mode) { open(path, mode); }
    ~BinaryFile() { close(); }
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool open(const std::filesystem::path& path, Mode mode);
    bool isOpen() const { return file_ != nullptr; }
    // The descriptor, for copies that do not go through this file's buffer; -1 when closed.
    int descriptor() const { return file_ ? fileno(file_) : -1; }
    // Returns false when a write or flush failed.
    bool close();
    void readRaw(uint8_t* out, std::size_t n);
    void writeRaw(const uint8_t* data, std::size_t n);
    bool seek(uint64_t pos);
    uint64_t tell();
    uint64_t size();
    bool isShort() const { return short_; }
    bool writeFailed() const { return writeFailed_; }
    using PrimitiveReader<BinaryFile>::bytes;
    using PrimitiveReader<BinaryFile>::u8;
    using PrimitiveReader<BinaryFile>::u16;
    using PrimitiveReader<BinaryFile>::u32;
    using PrimitiveReader<BinaryFile>::i16;
    using PrimitiveReader<BinaryFile>::i32;
    using PrimitiveReader<BinaryFile>::f32;
    // Write forms under their own names, since the read forms take the plain ones.
    void putU8(uint32_t v) { PrimitiveWriter<BinaryFile>::u8(v); }
    void putU16(uint32_t v) { PrimitiveWriter<BinaryFile>::u16(v); }
    void putU32(uint32_t v) { PrimitiveWriter<BinaryFile>::u32(v); }
    void putI32(int32_t v) { PrimitiveWriter<BinaryFile>::i32(v); }
    void putF32(float v) { PrimitiveWriter<BinaryFile>::f32(v); }
    void putBytes(const void* data, std::size_t n) { PrimitiveWriter<BinaryFile>::bytes(data, n); }

  private:
    std::FILE* file_ = nullptr;
    bool short_ = false;
    bool writeFailed_ = false;
};

} // namespace ns
