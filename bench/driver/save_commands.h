// The commands of the engine's driver that write a new file: each opens its input, does its
// work and saves the result through the engine's creator.
#pragma once

#include <string>
#include <vector>

namespace bench_cli {

// rewrite FILE OUT: a full rewrite of FILE into OUT.
int RewriteCommand(const std::vector<std::string>& arguments);

// encrypt USER OWNER FILE OUT: FILE saved into OUT with AES-256 (revision 6), every
// permission, the metadata encrypted, and object streams.
int EncryptCommand(const std::vector<std::string>& arguments);

// combine OUT FILE...: the files combined into OUT, an outline entry per file over its own
// outlines, saved with object streams.
int CombineCommand(const std::vector<std::string>& arguments);

// optimize FILE OUT: colour images above 225 dpi to JPEG at 150 dpi, 1-bit images to CCITT,
// unfiltered and LZW streams to Flate, unreferenced objects swept, saved with object streams.
int OptimizeCommand(const std::vector<std::string>& arguments);

// watermark FILE OUT: the word CONFIDENTIAL stamped diagonally, half opaque, on every page of
// FILE.
int WatermarkCommand(const std::vector<std::string>& arguments);

// blank-watermark OUT: a one-page A4 file with only that watermark, for a tool that lays a
// page over others.
int BlankWatermarkCommand(const std::vector<std::string>& arguments);

}  // namespace bench_cli
