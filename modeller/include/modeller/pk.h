// The modeller interface, whole.
#pragma once

#include <modeller/pk_attrib.h>
#include <modeller/pk_bcurve.h>
#include <modeller/pk_bsurf.h>
#include <modeller/pk_entity.h>
#include <modeller/pk_error.h>
#include <modeller/pk_frustrum.h>
#include <modeller/pk_geom.h>
#include <modeller/pk_face_output.h>
#include <modeller/pk_imprint.h>
#include <modeller/pk_mass.h>
#include <modeller/pk_memory.h>
#include <modeller/pk_part.h>
#include <modeller/pk_session.h>
#include <modeller/pk_topol.h>
#include <modeller/pk_topol_create.h>
#include <modeller/pk_transf.h>
#include <modeller/pk_types.h>
