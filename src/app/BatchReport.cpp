/*
 * Writes a batch run's report as JSON lines: each file's result becomes one object with source,
 * destination, status word, seconds to three decimals and message. Write ends every line with
 * std::endl, which flushes it at once.
 */
#include "app/BatchReport.h"

#include <cstdio>

namespace {

// A JSON string: quotes, backslashes and control characters escaped, other bytes as they are
// (file names are UTF-8 here).
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

const char* StatusWord(TBatchFileResult::TStatus status) {
  switch (status) {
    case TBatchFileResult::Done: return "done";
    case TBatchFileResult::Failed: return "failed";
    case TBatchFileResult::Skipped: return "skipped";
  }
  // Reached only for a value outside the three named statuses; the report then shows an empty
  // status.
  return "";
}

}  // namespace

std::string ReportLine(const TBatchFileResult& result) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", result.seconds);
  return "{\"source\":" + Quoted(result.source) + ",\"destination\":" + Quoted(result.destination) +
         ",\"status\":\"" + StatusWord(result.status) + "\",\"seconds\":" + seconds +
         ",\"message\":" + Quoted(result.message) + "}";
}

TBatchReport::TBatchReport(const std::string& fileName) : file(fileName, std::ios::trunc) {}

void TBatchReport::Write(const TBatchFileResult& result) { file << ReportLine(result) << std::endl; }
