#pragma once
// Where the viewer's diagnostics go: standard output in the program, a string in tests, nowhere while
// thumbnails are made.
#include <cstdio>
#include <string>

namespace ns::viewer {

class ViewerLog {
  public:
    static ViewerLog toStdout() { return ViewerLog(stdout); }
    static ViewerLog toString(std::string& text) {
        ViewerLog log(nullptr);
        log.capture_ = &text;
        return log;
    }
    static ViewerLog silent() { return ViewerLog(nullptr); }

    // False when nothing would be written, so that callers can skip making the text.
    bool enabled() const { return file_ || capture_; }
    void write(const std::string& text) {
        if (file_) std::fputs(text.c_str(), file_);
        if (capture_) *capture_ += text;
    }

  private:
    explicit ViewerLog(std::FILE* file) : file_(file) {}
    std::FILE* file_ = nullptr;
    std::string* capture_ = nullptr;
};

} // namespace ns::viewer
