#pragma once
// A batch run's report for machines: one JSON object per line and per source file, written as
// each file is finished, so that a scheduler watching the file sees progress and failures.

#include <fstream>
#include <string>

#include "script/BatchScript.h"

class TBatchReport {
 public:
  // Starts the file afresh; check Ok.
  explicit TBatchReport(const std::string& fileName);
  bool Ok() const { return bool(file); }
  void Write(const TBatchFileResult& result);

 private:
  std::ofstream file;
};

// The line written for result, without its line end.
std::string ReportLine(const TBatchFileResult& result);
