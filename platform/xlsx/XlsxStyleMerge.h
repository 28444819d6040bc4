#pragma once
// The cell styles of one package brought into another's styles part, for cells copied between
// them: each style the copied cells use is found among the target's own (the same number format,
// font, fill, border, parent style and alignment) or added after them, so that no style the
// target's cells already use is renumbered.
#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace xlsx {

class StyleMerge
{
public:
    // file: the target package, named in errors.
    StyleMerge(const QByteArray &sourceStyles, const QByteArray &targetStyles, const QString &file);
    ~StyleMerge();
    // The target's index of the source's cell style (cellXfs) or differential style (dxfs).
    int CellStyle(int sourceIndex);
    int DifferentialStyle(int sourceIndex);
    bool Changed() const;
    // The target's styles part with what was added.
    QByteArray Bytes() const;

    struct List;
    struct Styles;

private:
    // The target's index of a source entry, rewritten for the target first; found there or added.
    int Mapped(const QString &list, int sourceIndex, const std::function<QString(const QString &)> &rewrite);
    int Item(const QString &list, int sourceIndex);
    int NumberFormat(int sourceId);
    int Xf(const QString &list, int sourceIndex);

    std::unique_ptr<Styles> m_source;
    std::unique_ptr<Styles> m_target;
    QString m_file;
    std::map<std::pair<QString, int>, int> m_mapped;   // (list, source index) -> target index
};

} // namespace xlsx
