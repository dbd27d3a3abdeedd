// An import of a data folder's reports into the sales store on a thread of
// its own, so that the screen stays responsive; progress and the end arrive
// as signals in the screen's thread.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "sales/SalesImport.h"

class QThread;

class CSalesImportJob : public QObject {
  Q_OBJECT
 public:
  // The store is the model library's report store; nothing else may use it
  // until the job has finished.
  CSalesImportJob(std::string databaseAddress, CEcrReport& store, std::wstring folder);
  // Waits for the import to end.
  ~CSalesImportJob() override;

  void Start();

  // Once Finished has come:
  bool Succeeded() const { return m_bSucceeded; }
  const ImportCounts& Counts() const { return m_counts; }
  const std::string& Error() const { return m_strError; }

 signals:
  void Progress(qulonglong done, qulonglong total);
  void Finished();

 private:
  void Run();

  std::string m_strAddress;
  CEcrReport& m_store;
  std::wstring m_strFolder;
  std::unique_ptr<QThread> m_pThread;
  bool m_bSucceeded = false;
  ImportCounts m_counts;
  std::string m_strError;
};
