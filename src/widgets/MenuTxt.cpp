/*
 * The interface texts and the helpers that shape them into labels and filled-in strings. Text
 * looks up a fixed English string by its TTextId; LabelText and ValueLabel add decoration and a
 * printf-style field; SizeText, FormatText and FormatValues put values into formats. Every helper
 * returns a new std::string and none of them keeps state.
 */
#include "widgets/MenuTxt.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

// Ordered exactly as TTextId: the entry at index n is the text of id n, so a new text goes in at
// the place of its id. A line break inside a text is written "\r", and fields such as %s, %d or %f
// are filled by the formatting helpers below.
const char* const Texts[] = {
    "Quintavelio Mini",
    "FreeImage",
    "Quintavelio Mini 1.0\rA compact editor for high-dynamic-range images,\rwith four 32-bit floats per pixel.",
    "This program uses FreeImage (%s), a free, open source image library.\r See https://freeimage.sourceforge.io for details.",
    "X:Y = %d:%d",
    "%d:%d => %d:%d (%d:%d:%f)",
    "Ok",
    "Cancel",
    "Yes",
    "No",
    "Preview",
    "Direct preview",
    "Reset",
    "Execute",
    "Break",
    "Open image",
    "Save image",
    "All images",
    "Unable to load image \"%s\"",
    "Unable to save image \"%s\"",
    "Image format not supported",
    "Save changes before continuing ?",
    "%s allready exists.\rDou you want to replace ?",
    "This format does not support the transparency\rDo you want to continue ?",
    "Invalid data",
    "Complete all the fields before continuing",
    "You should apply a \"Tone Mapping\" before continuing",
    "It is better to apply a \"Tone Mapping\" before continuing",
    "File format does not check with file extention.\rCorrect image format is \"%s\"",
    "This function needs to create a copy of the image.\rDo you want to continue ?",
    "Do you want to break the current action ?",
    "Ready",
    "Processing",
    "<No file>",
    "RGB 96 bits",
    "RGBA 128 bits",
    "Memory used",
    "Size in pixels [Memory]",
    "Resolution",
    "pixels",
    "inches",
    "%",
    "cm",
    "pixels/cm (ppcm)",
    "pixels/inch (ppi)",
    "Width",
    "Height",
    "Color",
    "Background",
    "<Auto>",
    "<Automatic>",
    "Min",
    "Minimum",
    "Max",
    "Maximum",
    "Avg",
    "Average",
    "Med",
    "Median",
    "Pressure",
    "None",
    "Mode",
    "Shape",
    "Rectangle",
    "Ellipse",
    "Round rectangle",
    "Losange",
    "Triangle",
    "Polygon",
    "Lasso",
    "Transform",
    "Flip horizontal",
    "Flip vertcal",
    "Rotate 90° cw",
    "Rotate 90° ccw",
    "Rotate 180°",
    "Rotate free",
    "Adjust size",
    "Image size",
    "Crop",
    "Canvas size",
    "Tone mapping",
    "Gamma 2.2",
    "Reinhard",
    "Jim & Richard",
    "Interpolation",
    "Nearest",
    "Bilinear",
    "Hermite",
    "Bell",
    "Bicubic",
    "Spline",
    "Lagrange",
    "Mitchell",
    "Lanczos",
    "Normal",
    "Diffuse",
    "Multiply",
    "Darken",
    "Gamma -",
    "Screen",
    "Lighten",
    "Addition",
    "Gamma +",
    "Overlay",
    "Soft light",
    "Hard light",
    "Gamma light",
    "Divide",
    "Substract",
    "Difference",
    "Grain extract",
    "Grain merge",
    "Gamma",
    "Gauss",
    "Sinus",
    "RGB",
    "Blue",
    "Green",
    "Red",
    "Alpha",
    "Alpha transparency",
    "Apply to Alpha channel",
    "Draw on Alpha transparency",
    "High density range",
    "Original size",
    "Zoom auto",
    "Zoom (+)",
    "Zoom (-)",
    "File",
    "Open",
    "New",
    "Duplicate",
    "Properties",
    "Save",
    "Save as",
    "Close",
    "Close all",
    "Exit",
    "Edit",
    "Undo",
    "Redo",
    "Repeat",
    "Fade",
    "Clear undo histories",
    "Histories",
    "Erase",
    "Stroke and fill",
    "Stroke",
    "Fill",
    "Style",
    "Selection",
    "Show the selection",
    "Hide the selection",
    "Select all",
    "Selection shape",
    "Mode expand",
    "Invert",
    "Preserve aspect ratio",
    "Show control points",
    "Preserve ratio",
    "Transform selection",
    "Image",
    "Disable alpha channel",
    "View",
    "Show grid",
    "Snap to grid",
    "Synchronize images",
    "First image",
    "Previouse image",
    "Next image",
    "Last image",
    "?",
    "About",
    "Luminosity",
    "Contrast",
    "Saturation",
    "Hue",
    "Histogram",
    "Negative",
    "Grayscale",
    "Radius",
    "Angle",
    "Threshold",
    "Amount",
    "Level",
    "Shadows",
    "Highlights",
    "Midtones",
    "Linear",
    "Logaritmic",
    "Progressive",
    "Bilateral",
    "Fast",
    "Full (slow)",
    "Opacity",
    "Sensitivity",
    "Intensity",
    "Exposure",
    "Offset",
    "Luminance",
    "Chrominance",
    "Adjust",
    "Automatic equalization",
    "Automatic white balance",
    "Brightness / Color balance",
    "Contrast linear",
    "Levels linear",
    "Gamma correct",
    "Contrast exponential (S curve)",
    "Levels exponential",
    "Filter",
    "Colored layer",
    "Soften",
    "Blur",
    "Gaussian blur",
    "Unsharp mask",
    "Micro details",
    "Progressive contour",
    "Denoise",
    "Noise size",
    "Small",
    "Big",
    "Very big",
    "Details",
    "Fine denoise",
    "Prefiltering",
    "Partial desaturate",
    "Good",
    "Best",
    "Tools",
    "Open with Quintavelio Studio",
    "Vector script",
    "Batch script",
    "V-Edozi",
    "Tool palette",
    "Selection tool",
    "Brush tool",
    "Line tool",
    "Scroll tool",
    "Slow",
    "Medium",
    "Fast",
    "Clone tool",
    "Fixed",
    "Restore",
    "Linked",
    "Settings",
    "Automatic tone mapping",
    "Metadata",
    "Comment",
    "EXIF",
    "IPTC",
    "byte",
    "bytes",
    "Kb",
    "Mb",
    "Gb",
    "Copy",
    "Paste as new image",
    "Loading %s ...",
    "Stream error !",
    "Colour profile",
    "none (sRGB)",
    "not used for display",
    "XMP packet",
    "Pictures in the file (the first is open)",
    "To batch script",
    "%s cannot be repeated by a script",
};

// Catches at compile time a list and an enum that differ in length, though not in order.
static_assert(std::size(Texts) == TextCount, "one text for every TTextId");

}  // namespace

// There is no range check, so id must lie from 0 to TextCount - 1.
const char* Text(TTextId id) { return Texts[id]; }

std::string LabelText(const std::string& text, int style) {
  // An empty text stays empty, so no lone colon, dots or dash appear, and a negative style asks
  // for no decoration.
  if (text.empty() || style < 0) return text;
  switch (style) {
    // "Width" becomes " Width ", "Width...", "Width :" or "- Width" for the four styles.
    case lbSpaced: return " " + text + " ";
    case lbEllipsis: return text + "...";
    case lbColon: return text + " :";
    case lbDash: return "- " + text;
    default: return text;
  }
}

std::string ValueLabel(const std::string& text, int kind) {
  // The colon comes first, then a printf field chosen by kind: "Radius" with kind 1 gives "Radius
  // : %d%%", which prints as "Radius : 5%" for 5.
  std::string label = LabelText(text, lbColon);
  // An empty text gives an empty label without any field.
  if (label.empty()) return label;
  switch (kind) {
    case 0: return label + " %d";
    case 1: return label + " %d%%";
    case 2: return label + " %d°";
    case 3: return label + " %.2f";
    default: return label;
  }
}

namespace {

// snprintf stops at 127 characters and the terminator, so a longer result comes back cut short.
std::string Printf(const char* format, auto... values) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

}  // namespace

std::string SizeText(std::int64_t bytes, bool rounded) {
  // Below 1024 the exact count is shown, and a count of 1 or less takes the singular word: 1 gives
  // "1 byte", 500 gives "500 bytes".
  if (bytes < 1024) return Printf("%d %s", int(bytes), Text(bytes <= 1 ? txByte : txBytes));
  // Units step at 2^10, 2^20 and 2^30 bytes: 1536 bytes is 1.5 Kb, shown as "1.50 Kb", or as "2
  // Kb" when rounded.
  const TTextId unit = bytes < (std::int64_t(1) << 20) ? txKb : bytes < (std::int64_t(1) << 30) ? txMb : txGb;
  const double scale = unit == txKb ? 1024.0 : unit == txMb ? 1048576.0 : 1073741824.0;
  const double value = double(bytes) / scale;
  if (rounded) return Printf("%lld %s", static_cast<long long>(std::llrint(value)), Text(unit));
  return Printf("%.2f %s", value, Text(unit));
}

std::string FormatText(const std::string& format, const std::string& value) {
  // Only the first %s is replaced and later ones stay as written; a format without one comes back
  // unchanged. "Loading %s ..." with "a.hdr" gives "Loading a.hdr ...".
  const std::size_t at = format.find("%s");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + value + format.substr(at + 2);
}

// A small printf for %d and %f fields fed doubles in order: each field keeps its width and
// precision, %d rounds to the nearest integer, %% gives one %, and any other field, or one left
// without a value, is copied as written. "X:Y = %d:%d" with {4, 3} gives "X:Y = 4:3".
std::string FormatValues(const std::string& format, std::initializer_list<double> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A % as the last character is copied as it stands.
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    std::size_t end = i + 1;
    while (end < format.size() && (format[end] == '.' || std::isdigit(static_cast<unsigned char>(format[end])))) ++end;
    // A field that runs to the end of the format has no conversion character and is copied.
    const char kind = end < format.size() ? format[end] : '\0';
    if (kind == '%') {
      out += '%';
    } else if ((kind == 'd' || kind == 'f') && value != values.end()) {
      char field[64];
      // Turns "%5d" into "%5lld" so the rounded value prints as a long long, and rebuilds "%.2f"
      // from "%.2" plus "f".
      const std::string conversion = format.substr(i, end - i) + (kind == 'd' ? "lld" : "f");
      if (kind == 'd')
        std::snprintf(field, sizeof field, conversion.c_str(), static_cast<long long>(std::lrint(*value++)));
      else
        std::snprintf(field, sizeof field, conversion.c_str(), *value++);
      out += field;
    } else {
      // Copies the field together with its conversion character, so a %d with no values left stays
      // in the text.
      out.append(format, i, end - i + 1);
    }
    // Moves to the conversion character, which the loop's ++i then steps past; when end has
    // reached the format's size the loop ends.
    i = end;
  }
  return out;
}
