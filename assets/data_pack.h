#pragma once
// The data file read into seven block buffers (its format: data_format.h).
#include <cstdint>

#include "assets/data_format.h"

constexpr uint32_t spare_buffer_size = spare_block_size + 20;  // 20 bytes more than is read

// The block buffers; allocated once by allocate_blocks and never freed.
extern uint8_t* BackgroundImage;
extern uint8_t* SpareBlock;
extern uint8_t* TitlePicture;
extern uint8_t* ClosingPicture;
extern uint8_t* TextureImage;
extern uint8_t* MusicModule;
extern uint8_t* FontStrip;

// Allocates the seven buffers in start-up order (background first, font last).
void allocate_blocks();

// Fills the buffers from the named file in the working directory; bytes past
// the seventh block are never read. False when the file cannot be opened or
// read (a folder, a read error) or is shorter than the seven blocks: a cut
// file is a damaged one. Each buffer is cleared first, so whatever the file
// did not hold reads as zeros.
bool read_data_pack(const char* file_name);
