#pragma once

// Another program at work at one exact moment of a write of the saved-game
// unit: while it reads the colony again, or just before its bytes go out.
// The change runs once, through the unit's replaceable read or write call,
// and then the real call is made.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "editor/savegame/file_access.h"
#include "platform/file.h"

namespace vexlan::support {

class OutsideChange {
  public:
    enum Moment { kWhileReadingAgain, kJustBeforeTheWrite };

    OutsideChange(Moment moment, std::function<void()> change) : moment_(moment) {
        change_ = std::move(change);
        if (moment_ == kWhileReadingAgain)
            previousRead_ = file_access::ReplaceReadCall(&Read);
        else
            previousWrite_ = file_access::ReplaceWriteCall(&Write);
    }
    ~OutsideChange() {
        if (moment_ == kWhileReadingAgain)
            file_access::ReplaceReadCall(previousRead_);
        else
            file_access::ReplaceWriteCall(previousWrite_);
        change_ = nullptr;
    }
    OutsideChange(const OutsideChange&) = delete;
    OutsideChange& operator=(const OutsideChange&) = delete;

  private:
    static void RunOnce() {
        if (!change_) return;
        const std::function<void()> change = std::move(change_);
        change_ = nullptr;
        change();
    }
    static platform::Transfer Read(const platform::File& file, std::int64_t offset, void* bytes,
                                   std::size_t count) {
        RunOnce();
        return file.ReadAt(offset, bytes, count);
    }
    static platform::Transfer Write(platform::File& file, std::int64_t offset, const void* bytes,
                                    std::size_t count) {
        RunOnce();
        return file.WriteAt(offset, bytes, count);
    }

    static inline std::function<void()> change_;
    Moment moment_;
    file_access::ReadCall previousRead_ = nullptr;
    file_access::WriteCall previousWrite_ = nullptr;
};

}  // namespace vexlan::support
