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
// An attribute's owner is the body itself (class body, index 0) or its sub-shape of that class, by its
// 1-based place in the body's fixed order of such sub-shapes. Lengths are in metres.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pk {

inline constexpr int transmit_format_version = 1;

struct TransmitAttrib {
    PK_CLASS_t owner_class = PK_CLASS_body;
    int owner_index = 0;
    std::string attdef;
    std::vector<std::vector<double>> fields;
};

struct TransmitBody {
    TopoDS_Shape shape;
    std::vector<TransmitAttrib> attribs;
};

std::string write_transmit_text(const std::vector<TransmitBody>& bodies);
// Fills bodies only when the whole text is sound.
PK_ERROR_code_t read_transmit_text(std::string_view text, std::vector<TransmitBody>* bodies);

// The sub-shape kind that attributes of a topology class are keyed by; none for the body itself.
std::optional<TopAbs_ShapeEnum> owner_kind(PK_CLASS_t owner_class);

} // namespace pk
