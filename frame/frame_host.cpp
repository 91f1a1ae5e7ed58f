/*
 * Keeps the program's single FrameHost, built with its defaults on first use.
 */
#include "frame/frame_host.h"

FrameHost& GetFrameHost() {
    static FrameHost host;
    return host;
}
