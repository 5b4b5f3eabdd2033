#pragma once
// What the utility routines need to know of a dataset being edited.
#include <QString>

namespace kavro {

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct FieldChange {
  bool isBlob = false;
  bool blobModified = false;
  bool isNull = true;   // the new value
  QString oldText;      // text of the value before the edit
  QString newText;      // text of the value now
};

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual bool active() const = 0;
  virtual bool hasCurrentRecord() const = 0;
  virtual DataSetState state() const = 0;
  virtual int fieldCount() const = 0;
  virtual FieldChange field(int index) const = 0;
};

// Anything the connection must close before it is detached or replaced.
class DataSetLink {
 public:
  virtual ~DataSetLink() = default;
  virtual void closeDataSet() = 0;
  // The session it read was lost and is being replaced: close it, keeping
  // what reabreDataSet() needs to read it again on the new session. By
  // default just closed.
  virtual void perdeSessao() { closeDataSet(); }
  virtual void reabreDataSet() {}
};

}  // namespace kavro
