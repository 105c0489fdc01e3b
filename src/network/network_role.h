// Where a program plays, as its command line says: alone, or hosting or
// joining a game over the network.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <optional>
#include <string>

#include "options/option_table.h"

struct NetworkRole {
    std::optional<uint16_t> hostPort;
    std::optional<ENetAddress> joinAddress;
    std::optional<int> inputDelay;  // none: auto
    bool any() const { return hostPort || joinAddress; }
};

// The role the command line's network options give; nothing, or what is
// wrong with them (a guest given an option that is the host's to decide).
std::optional<std::string> readRole(const CommandLine& commandLine, NetworkRole& role);

// What a network option's value needs ("needs a UDP port from 1 to 65535"),
// or nothing when it is one.
std::optional<std::string> networkValueFault(const OptionSpec& option, const std::string& value);

// The hash of a game state's text, as both machines compare it.
uint64_t hashOfState(const std::string& stateText);
