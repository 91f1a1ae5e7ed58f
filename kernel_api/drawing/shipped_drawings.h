#pragma once

// Drawings the program ships in its program folder (copied there from data/ by the build).
inline constexpr char kSamplesFolder[] = "Samples";       // sample drawings to open
inline constexpr char kPrototypesFolder[] = "Prototypes"; // prototypes for new drawings
inline constexpr char kDefaultPrototype[] =
    "Default.grb"; // in kPrototypesFolder: A4 landscape with a title block
// New annotation drawings start from this empty sheet, so that only their remarks show over the
// drawing they annotate.
inline constexpr char kAnnotationPrototype[] = "Annotations/Annotation.grb";
