#pragma once

#include <sys/resource.h>

// Lowers this process's file size limit while it lives, the way a full disk limits a write. The
// kernel enforces it for root as well, so a write that grows a file past it fails part-way
// (EFBIG) however the folder's permissions are set; the process is not ended for it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};
