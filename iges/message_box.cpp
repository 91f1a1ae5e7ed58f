/*
 * Prefixes each message and flushes it to standard error at once.
 */
#include "message_box.h"

#include <iostream>

namespace iges {

void MessageBox(std::string_view text) {
    std::cerr << "zriges: " << text << std::endl;
}

} // namespace iges
