#pragma once
// Denoise filters: the luma and chroma (YCbCr) of each pixel move towards a weighted median
// ("Denoise") or a weighted mean ("Fine denoise") of its neighbours, each by its own strength.
//
// Shared rules: the rectangle is clipped to the image first and an empty clip does nothing;
// only blue, green and red of the pixels inside it change, alpha never; neighbours come from
// inside the rectangle only. Strengths below 0 count as 0, and when both are 0 nothing
// happens. The full forms read their neighbours from copy, an unchanged copy of the clipped
// rectangle that must be exactly its size (else nothing happens), and write into image.
// Each pass reports progress once per row (once per column for the column pass).
//
// A neighbour counts by how close its value is to the centre's, times how close it lies when
// "Progressive" is on (see DenoiseWeights.h). A median is taken over 255 bins, or 1000 with
// "High density range", so it is quantised to that step before the pixel moves towards it;
// values outside 0..1 count in the end bins. NaN neighbours are not counted, and a value
// without counted neighbours stays.

#include "image/HdrImg.h"

// The parameters every pixel of a run shares.
struct TDenoiseRun {
  int halfSize = 1;       // m: the window reaches m pixels each way
  int bins = 255;         // of the median histograms
  int rangeConstant = 0;  // K of the luma range weight
  bool progressive = false;
  float luminance = 0, chrominance = 0;  // how far luma and chroma move, 0..1
};

// noiseSize 1..4 ("Small" .. "Very big") gives windows of m = 3, 5, 7, 9 pixels each way
// (4, 8, 10, 14 with progressive); details 0..10 keeps finer luma steps as it grows.
// Nothing for a negative noise size.
void DenoiseFast(THdrImage& image, int noiseSize, int details, bool hdrBins, bool progressive, float luminance,
                 float chrominance, TRect rect);
void DenoiseFull(const THdrImage& copy, THdrImage& image, int noiseSize, int details, bool hdrBins,
                 bool progressive, float luminance, float chrominance, TRect rect);

// A weighted mean over a window of 7 pixels each way (10 with progressive), every pixel of
// it when full, else every third; prefilter first blurs the image's rectangle. A channel
// whose weights sum to 0.001 or less stays.
void FineDenoise(const THdrImage& copy, THdrImage& image, int details, bool prefilter, bool progressive, bool full,
                 float luminance, float chrominance, TRect rect);

// The passes. The fast form runs DenoiseRows and then DenoiseColumns in place: a line's
// neighbours are its unchanged values, the line's end pixel standing in beyond its ends.
// DenoiseSquare and FineDenoiseMean take their centres from image and their neighbours from
// copy, over a window clipped to the rectangle; FineDenoiseMean visits every step-th pixel.
void DenoiseRows(THdrImage& image, const TDenoiseRun& run, TRect rect);
void DenoiseColumns(THdrImage& image, const TDenoiseRun& run, TRect rect);
void DenoiseSquare(const THdrImage& copy, THdrImage& image, const TDenoiseRun& run, TRect rect);
void FineDenoiseMean(const THdrImage& copy, THdrImage& image, const TDenoiseRun& run, int step, TRect rect);
