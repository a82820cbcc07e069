#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A virtual PC under QEMU with a real Linux console: keys typed through its
// monitor, its screen read back as a picture, cell by cell.
namespace console_test {

// One screen dump: the console's pixels as PC colour numbers 0-15 (-1 for a
// colour that is none of the sixteen).
class ScreenImage {
  public:
    ScreenImage() = default;
    ScreenImage(int width, int height, std::vector<int> pixels);
    // Reads a binary PPM as QEMU writes it; nothing when it is not one.
    static std::optional<ScreenImage> FromPpm(const std::string& bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

    // Cells of a text screen of 80 columns and `rows` rows laid over the picture.
    void SetRows(int rows) { rows_ = rows; }
    int Rows() const { return rows_; }
    // The colours a cell shows, the one covering most of it first.
    std::vector<int> Colours(int col, int row) const;
    int Back(int col, int row) const;
    int Fore(int col, int row) const;  // -1 for a cell of one colour
    // The cell's pixels: equal for cells that look the same.
    std::string Look(int col, int row) const;

  private:
    int width_ = 0;
    int height_ = 0;
    int rows_ = 25;
    std::vector<int> pixels_;
};

class Machine {
  public:
    struct Options {
        std::string kernel;
        std::string initrd;
        std::string append;          // kernel command line
        std::filesystem::path work;  // for the monitor's socket and the dumps
    };
    explicit Machine(const Options& options);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // True once the monitor answers.
    bool Started() const { return monitor_ >= 0; }
    // A monitor command and its answer.
    std::string Monitor(const std::string& command);
    // A key by QEMU's name ("ret", "alt-f", "esc").
    void Key(const std::string& name);
    // Types text of letters, digits, blanks and the common punctuation.
    void Type(std::string_view text);
    ScreenImage Screen(int rows);
    // Dumps the screen until `ready` holds or `timeout` passes; the last dump in `last`.
    bool WaitFor(int rows, const std::function<bool(const ScreenImage&)>& ready,
                 std::chrono::milliseconds timeout, ScreenImage* last = nullptr);

  private:
    std::string ReadToPrompt();

    std::filesystem::path work_;
    int pid_ = -1;
    int monitor_ = -1;
    int dumps_ = 0;
};

}  // namespace console_test
