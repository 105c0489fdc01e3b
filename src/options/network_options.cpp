/*
 * Defines the network options once, so that the option tables of several programs can point to the
 * same objects.
 */
#include "options/network_options.h"

const OptionSpec HOST_OPTION{"--host", "PORT",
                             "play over the network as the left player: wait for the other player on this UDP "
                             "port (1 to 65535) of every local address; this machine's options decide the game"};
const OptionSpec JOIN_OPTION{"--join", "ADDRESS:PORT",
                             "play over the network as the right player, in the game of the host at ADDRESS (an "
                             "IPv4 address or a host name) and PORT; the host's options decide the game"};
// The upper limit in the text is MAX_INPUT_DELAY of network/wire.h written out by hand, so a new
// limit there needs this text changed too.
const OptionSpec INPUT_DELAY_OPTION{"--input-delay", "TICKS|auto",
                                    "with --host: how many ticks after it is typed a key reaches the game on both "
                                    "machines (1 to 8); auto (the default) takes the least that the round trip "
                                    "and the loss measured while connecting allow, and changes it as the loss "
                                    "does during the game"};
