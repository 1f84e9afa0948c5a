/*
 * Holds one process-wide display colour profile as raw bytes and finds one. It reads the
 * _ICC_PROFILE property of the X root window through Qt's X11 native interface, or else the whole
 * content of a named file. The property request asks for at most MaxProfile bytes, and a file
 * larger than that is discarded. Every failure gives empty bytes.
 */
#include "editor/DisplayProfile.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// This is a function-local static built on first use, and it stays empty until SetDisplayProfile
// is called.
TProfileBytes& Current() {
  static TProfileBytes profile;
  return profile;
}

// Far above any display profile; a larger property or file is not taken.
constexpr std::uint32_t MaxProfile = 16u << 20;

TProfileBytes PublishedProfile() {
  // With no Qt application, or when Qt does not run on X11, there is no connection and so no
  // published profile.
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return {};
  const char* name = "_ICC_PROFILE";
  // only_if_exists is 1, so a missing atom is not created; the reply then holds XCB_ATOM_NONE and
  // no property is read.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name), nullptr);
  if (!atom) return {};
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // The length argument counts 32-bit units, so MaxProfile / 4 asks for at most MaxProfile bytes
  // from offset 0, whatever the property's type.
  xcb_get_property_reply_t* property = atom->atom == XCB_ATOM_NONE
                                           ? nullptr
                                           : xcb_get_property_reply(connection,
                                                                    xcb_get_property(connection, 0, root, atom->atom,
                                                                                     XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                                                     MaxProfile / 4),
                                                                    nullptr);
  // xcb replies are allocated by xcb and freed by the caller with free, both here and for the
  // property below.
  std::free(atom);
  if (!property) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(property));
  TProfileBytes profile(bytes, bytes + xcb_get_property_value_length(property));
  std::free(property);
  return profile;
}

TProfileBytes FileProfile(const std::string& fileName) {
  if (fileName.empty()) return {};
  std::ifstream file(fileName, std::ios::binary);
  // The extra parentheses keep this from parsing as a function declaration. A file that fails to
  // open reads as no bytes.
  TProfileBytes profile((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return profile.size() > MaxProfile ? TProfileBytes() : profile;
}

}  // namespace

const TProfileBytes& DisplayProfile() { return Current(); }

void SetDisplayProfile(TProfileBytes profile) { Current() = std::move(profile); }

TProfileBytes FindDisplayProfile(const std::string& fileName) {
  TProfileBytes profile = PublishedProfile();
  return profile.empty() ? FileProfile(fileName) : profile;
}
