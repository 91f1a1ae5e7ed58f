// The body of a transmit file, after the frustrum's header: a versioned text of ours.
//
//   OSTREL_PK_TRANSMIT <version>
//   parts <n>
//   then per part:
//     body
//     attribs <n>
//     attrib <owner class> <owner index> <definition name> <n fields> {<n values> <value>...}...
//     brep <bytes> <checksum>
//     <Open CASCADE BRep text of the body, <bytes> long>
//     end_body
//   end_transmit
//
// Attributes are keyed by owner class and place (body_attrib.h). Lengths are in metres.
#pragma once

#include "body_attrib.h"

#include <modeller/pk_error.h>

#include <TopoDS_Shape.hxx>

#include <string>
#include <string_view>
#include <vector>

namespace pk {

inline constexpr int transmit_format_version = 1;

struct TransmitBody {
    TopoDS_Shape shape;
    std::vector<BodyAttrib> attribs;
};

std::string write_transmit_text(const std::vector<TransmitBody>& bodies);
// Fills bodies only when the whole text is sound.
PK_ERROR_code_t read_transmit_text(std::string_view text, std::vector<TransmitBody>* bodies);

} // namespace pk
