#pragma once

// Flushes that fail as a failing disk makes them fail: while a
// FailingFlushes lives, every flush of the kind it names gets an error,
// through the saved-game unit's replaceable flush call.

#include "editor/savegame/file_access.h"
#include "platform/error.h"
#include "platform/file.h"
#include "support/failing_reads.h"

namespace vexlan::support {

class FailingFlushes {
  public:
    explicit FailingFlushes(file_access::Flushed which) {
        which_ = which;
        previous_ = file_access::ReplaceFlushCall(&FailingFlush);
    }
    ~FailingFlushes() { file_access::ReplaceFlushCall(previous_); }
    FailingFlushes(const FailingFlushes&) = delete;
    FailingFlushes& operator=(const FailingFlushes&) = delete;

  private:
    static platform::Error FailingFlush(platform::File& file, file_access::Flushed which) {
        if (which == which_) return platform::Error::FromSystem(kIoError);
        return which == file_access::Flushed::kSave ? file.FlushData() : file.Flush();
    }

    static inline file_access::Flushed which_ = file_access::Flushed::kSave;
    file_access::FlushCall previous_ = nullptr;
};

}  // namespace vexlan::support
