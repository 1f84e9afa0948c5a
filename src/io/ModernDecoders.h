#pragma once
// One decoder per format of the second codec path; ModernCodec chooses among them.

#include "io/ModernCodec.h"

bool DecodeAvif(const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows);
bool DecodeHeif(const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows);
bool DecodeJxl(const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows);
