#include "platform/host/host.h"

#include <cassert>

namespace {
Host* installedHost = nullptr;
}

void useHost(Host& newHost) { installedHost = &newHost; }

Host& host() {
    assert(installedHost && "useHost must be called before the services are used");
    return *installedHost;
}
