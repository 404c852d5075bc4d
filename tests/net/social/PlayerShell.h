#pragma once
#include "net/ConnectionShell.h"

// The client shell of the social tests: it hands the test's player record to the connectors.
struct PlayerShell : ConnectionShell {
    User* player() override { return me; }
    User* me = nullptr;
};
