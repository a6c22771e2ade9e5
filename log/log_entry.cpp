// The month and the year of one log line read as numbers; the other fields cut inline.
#include "log/log_entry.h"

namespace pellastrovin {

double LogEntry::month() const {
  return textToNumber(columns(line_, 1, 2), failure_site::kEntryMonth);
}

double LogEntry::year() const {
  return textToNumber(columns(line_, 7, 8), failure_site::kEntryYear);
}

}  // namespace pellastrovin
