#pragma once

#include "platform/storage.h"

namespace platform::web {

// The saved state in the browser's IndexedDB: the file lives in kFolder, a
// folder in memory that the page fills from IndexedDB before the program
// starts (storage.js) and copies back after every save. The text, its rules
// for damaged or unreadable data and the atomic replacement are the
// desktop's.
class Storage : public platform::Storage {
  public:
    static constexpr char kFolder[] = "/state";

    explicit Storage(const char* fileName);

  protected:
    void Written() override;
};

}  // namespace platform::web
