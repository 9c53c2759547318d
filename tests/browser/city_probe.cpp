// The city alone in the page's canvas, as the desktop's city probe shows it,
// for the browser test to compare the two builds' pictures of it.

#include "cityprobe.h"
#include "web/session.h"

int main() {
    return RunInPage([] {
        auto probe = std::make_unique<CityProbe>();
        probe->Init(7);
        return probe;
    });
}
