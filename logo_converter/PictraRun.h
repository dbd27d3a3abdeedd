// One conversion as Pictra's command line asks: the picture of the folder
// into a register logo file beside it.
#pragma once

#include <cstdint>
#include <string>

#include "logo_converter/LogoDots.h"
#include "logo_converter/PictraArgs.h"
#include "logo_converter/PictraResult.h"

// The result code; what happened, for the user, in `message`. The logo file
// appears only complete and only on success: a failure or a stop leaves
// neither it nor a temporary file behind.
uint32_t RunPictra(const PictraRequest& request, const KeepGoing& keepGoing, std::string& message);
