#pragma once

#include "check/question_check.h"
#include "editor/rows_model.h"

class PictureRequest;

#include <QHash>
#include <QObject>
#include <QSet>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace editor {

// Marks each row with what the check of the file would say of it: its texts fitted on the
// board's strips here, on the window's thread (a text is measured once for its side, wherever
// it moves), and the pictures it names read and decoded one at a time by picture children,
// never waited for: closing the editor ends the one being decoded.
class RowMarker : public QObject {
    Q_OBJECT
  public:
    RowMarker(RowsModel& model, const question_check::Boards& boards, QObject* parent = nullptr);
    ~RowMarker() override;

    // The folder the pictures' names are below; every picture is read anew.
    void setFolder(const QString& folder);
    // Marks every row whose texts or pictures changed since it was marked.
    void markRows();
    // Handles events until every picture asked for is read: for tests.
    void waitForPictures();

    static QString shortMark(const question_check::Finding& finding);
    // How many texts have been fitted on the strips so far: a text is fitted once for its
    // side, wherever its row goes.
    int textsFitted() const { return textsFitted_; }

  signals:
    void marked();

  private:
    using Findings = std::vector<question_check::Finding>;
    using LineKey = QPair<qint64, QString>;
    using TextKey = QPair<bool, QString>; // a question's text or an answer's
    Findings textFindings(qint64 line, const QString& text);
    // Empty while the picture is being read.
    std::optional<question_check::Finding> pictureFinding(qint64 line, const QString& name,
                                                          bool* pending);
    void readNext();
    void pictureRead(LineKey key, std::optional<question_check::Finding> finding);

    RowsModel& model_;
    const question_check::Boards& boards_;
    QString folder_;
    QHash<TextKey, question_check::LineFits> fits_;
    QHash<LineKey, std::optional<question_check::Finding>> pictures_;
    QSet<LineKey> reading_;       // asked for and not yet read
    std::deque<LineKey> waiting_; // of those, the ones not yet begun
    std::unique_ptr<PictureRequest> request_;
    int textsFitted_ = 0;
};

} // namespace editor
