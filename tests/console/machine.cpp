/*
 * Boots a guest in a QEMU child process, drives it through the text monitor on a Unix socket, and
 * turns screen dumps into palette numbers that can be asked about by text cell. Keys and dumps
 * both go out as monitor commands, and each command waits for the monitor's next prompt, so they
 * run one after another. A dump goes through a PPM file in the work folder, is parsed into one
 * number per pixel, and is given its row count before anyone asks about cells. Waiting for the
 * guest means taking dump after dump until a predicate accepts one or time runs out.
 */
#include "console/machine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace console_test {
namespace {

using namespace std::chrono_literals;

// The VGA palette the kernel sets for the console.
constexpr std::array<std::uint32_t, 16> kPcRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Matches exactly, with no nearest colour: 0xAA5500 gives 6, while a shade one step off gives -1,
// which the image keeps as an ordinary pixel value.
int PcColour(std::uint32_t rgb) {
    for (std::size_t i = 0; i < kPcRgb.size(); ++i)
        if (kPcRgb[i] == rgb) return static_cast<int>(i);
    return -1;
}

// QEMU's key names for what Type sends.
std::string KeyFor(char ch) {
    static const std::map<char, std::string> named = {
        {' ', "spc"},
        {'\n', "ret"},
        {'-', "minus"},
        {'.', "dot"},
        {'/', "slash"},
        {'\\', "backslash"},
        {'\'', "apostrophe"},
        {'=', "equal"},
        {';', "semicolon"},
        {',', "comma"},
        {'_', "shift-minus"},
        {'%', "shift-5"},
        {'|', "shift-backslash"},
        {'"', "shift-apostrophe"},
        {'$', "shift-4"},
        {'>', "shift-dot"},
        {'&', "shift-7"},
        {'(', "shift-9"},
        {')', "shift-0"},
        {'[', "bracket_left"},
        {']', "bracket_right"},
    };
    auto found = named.find(ch);
    if (found != named.end()) return found->second;
    // QEMU names keys, not characters, so a capital becomes its key with shift: 'B' gives
    // "shift-b". Lower-case letters and digits are their own names and fall through; other
    // punctuation needs an entry in the table.
    if (ch >= 'A' && ch <= 'Z') return std::string("shift-") + static_cast<char>(ch - 'A' + 'a');
    return std::string(1, ch);
}

}  // namespace

ScreenImage::ScreenImage(int width, int height, std::vector<int> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

std::optional<ScreenImage> ScreenImage::FromPpm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    if (magic != "P6" || width <= 0 || height <= 0 || maxValue != 255) return std::nullopt;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more with >>
    // could swallow pixel bytes that happen to look like blanks.
    in.get();
    auto start = static_cast<std::size_t>(in.tellg());
    // A dump cut short is refused here, before the loop reads past its end: 720 x 400 needs 864000
    // bytes after the header.
    if (bytes.size() < start + std::size_t{3} * width * height) return std::nullopt;
    std::vector<int> pixels(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + start + 3 * i);
        pixels[i] = PcColour(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
    return ScreenImage(width, height, std::move(pixels));
}

// The cell's colours, most frequent first. Cell size comes from whole division, 720 x 400 at 25
// rows giving 9 x 16 pixels, so rows_ must match the console's text mode.
std::vector<int> ScreenImage::Colours(int col, int row) const {
    int cellWidth = width_ / 80;
    int cellHeight = height_ / rows_;
    std::map<int, int> counts;
    for (int y = row * cellHeight; y < (row + 1) * cellHeight; ++y)
        for (int x = col * cellWidth; x < (col + 1) * cellWidth; ++x) ++counts[At(x, y)];
    std::vector<std::pair<int, int>> byCount;
    for (auto [colour, count] : counts) byCount.emplace_back(count, colour);
    // Sorting backwards puts the largest count first; on equal counts the higher colour number
    // wins, so the order is the same on every dump.
    std::sort(byCount.rbegin(), byCount.rend());
    std::vector<int> colours;
    for (auto [count, colour] : byCount) colours.push_back(colour);
    return colours;
}

// Takes the commonest colour as the background, so a cell filled by a solid block reports the
// block's colour.
int ScreenImage::Back(int col, int row) const {
    return Colours(col, row).front();
}

// A cell of a single colour has no second one and gives -1.
int ScreenImage::Fore(int col, int row) const {
    std::vector<int> colours = Colours(col, row);
    return colours.size() > 1 ? colours[1] : -1;
}

// One byte per pixel, so two looks are equal only when every pixel is. Adding one maps -1 to 0 and
// 15 to 16.
std::string ScreenImage::Look(int col, int row) const {
    int cellWidth = width_ / 80;
    int cellHeight = height_ / rows_;
    std::string look;
    for (int y = row * cellHeight; y < (row + 1) * cellHeight; ++y)
        for (int x = col * cellWidth; x < (col + 1) * cellWidth; ++x)
            look.push_back(static_cast<char>(At(x, y) + 1));
    return look;
}

Machine::Machine(const Options& options) : work_(options.work) {
    std::filesystem::path socket = work_ / "monitor.sock";
    // A socket file left at this path would keep QEMU from being the one that answers there.
    std::filesystem::remove(socket);
    std::vector<std::string> args = {"qemu-system-x86_64",
                                     "-accel",
                                     "tcg",
                                     "-m",
                                     "512",
                                     "-vga",
                                     "std",
                                     "-display",
                                     "none",
                                     "-no-reboot",
                                     "-monitor",
                                     "unix:" + socket.string() + ",server=on,wait=off",
                                     "-kernel",
                                     options.kernel,
                                     "-initrd",
                                     options.initrd,
                                     "-append",
                                     options.append};
    pid_ = fork();
    if (pid_ == 0) {
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Only stdin and stdout are silenced; QEMU's stderr still reaches the test's output.
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when exec fails. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process.
        _exit(127);
    }
    // The socket appears some time after the fork, so connecting is retried every 50 ms.
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            monitor_ = fd;
            // Takes the greeting and its prompt off the socket; otherwise the first command would
            // take that prompt for its own answer.
            ReadToPrompt();
            return;
        }
        close(fd);
        std::this_thread::sleep_for(50ms);
    }
}

Machine::~Machine() {
    if (monitor_ >= 0) {
        std::string quit = "quit\n";
        (void)write(monitor_, quit.data(), quit.size());
        close(monitor_);
    }
    if (pid_ > 0) {
        // Gives QEMU about five seconds (100 x 50 ms) to quit by itself, then kills it. Both ways
        // end in waitpid, so no zombie stays behind.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(50ms);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string Machine::ReadToPrompt() {
    std::string answer;
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (answer.find("(qemu) ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd watched{monitor_, POLLIN, 0};
        // Polling in slices of a second lets the loop look at its deadline even when QEMU says
        // nothing. On timeout or a closed socket the caller gets whatever text had arrived.
        if (poll(&watched, 1, 1000) <= 0) continue;
        char bytes[4096];
        ssize_t count = read(monitor_, bytes, sizeof bytes);
        if (count <= 0) break;
        answer.append(bytes, static_cast<std::size_t>(count));
    }
    return answer;
}

std::string Machine::Monitor(const std::string& command) {
    if (monitor_ < 0) return {};
    std::string line = command + "\n";
    if (write(monitor_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    return ReadToPrompt();
}

void Machine::Key(const std::string& name) {
    // Held 20 ms and let go before the next, so a slow guest never sees two at once.
    Monitor("sendkey " + name + " 20");
    // Outlasts the 20 ms hold, so the key is up before the next goes down. Typing 14 characters
    // therefore takes at least 0.7 s.
    std::this_thread::sleep_for(50ms);
}

void Machine::Type(std::string_view text) {
    for (char ch : text) Key(KeyFor(ch));
}

ScreenImage Machine::Screen(int rows) {
    std::filesystem::path file = work_ / ("screen-" + std::to_string(dumps_++ % 2) + ".ppm");
    // With the old file gone, a failed dump reads as empty instead of passing for a fresh screen.
    std::filesystem::remove(file);
    Monitor("screendump " + file.string());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<ScreenImage> image = ScreenImage::FromPpm(bytes);
    // An unreadable dump becomes a screen of one-pixel cells, all -1, which equals no palette
    // colour, so a wait for a colour simply goes on.
    ScreenImage shown =
        image ? *image : ScreenImage(80, rows, std::vector<int>(std::size_t{80} * rows, -1));
    shown.SetRows(rows);
    return shown;
}

// Tests at least one screen, even with a zero timeout. `last` receives the very screen the
// predicate saw, on failure too, so later checks look at the same picture.
bool Machine::WaitFor(int rows, const std::function<bool(const ScreenImage&)>& ready,
                      std::chrono::milliseconds timeout, ScreenImage* last) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        ScreenImage screen = Screen(rows);
        bool done = ready(screen);
        if (last != nullptr) *last = screen;
        if (done) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(100ms);
    }
}

}  // namespace console_test
