#pragma once
// The report object: a template loaded from a file, the data sets bound to it under the names
// the template uses, its variables, the functions the program lends it, and the pages it
// prepares from all of these.
#include "platform/dac/DataSet.h"
#include "reports/engine/core/PreparedReport.h"
#include "reports/engine/core/ReportModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace rpt {

// A slot through which a data set reaches templates under a user name ("frxStock", "NXT").
// The data set stays its owner's.
struct ReportDataSet
{
    QString UserName;
    dac::DataSet *DataSet = nullptr;
};

// How the report is printed: the printer's dialog first or not, the number of copies, duplex.
struct PrintOptions
{
    bool ShowDialog = true;
    int Copies = 1;
    int Duplex = 0;          // QPrinter::DuplexMode
    QString PrinterName;     // empty: the default printer
};

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Template. Loading replaces pages and template variables; a file of another format, or one
    // that is no well-formed template, throws qor::Error naming the file.
    void LoadFromFile(const QString &path);
    void LoadFromText(const QString &xml, const QString &folder = QString(), const QString &source = QString());
    const QString &FileName() const { return m_fileName; }
    // Why the user's own copy of the template was passed over for the program's (TemplateToRead);
    // empty when it was read or there is none: the preview tells the user.
    const QString &UserCopyNotUsed() const { return m_userCopyNotUsed; }
    // The kinds of template element the engine does not draw, wherever they stand (in a band, on
    // a page, beside the pages), each named once in the order met: such elements print as
    // nothing, and the preview says so.
    const QStringList &UndrawnObjectKinds() const { return m_undrawnKinds; }
    // The elements of kinds the engine does not read that stand beside the pages, as the template
    // wrote them: a template saved again keeps them.
    const QList<KeptElementAt> &KeptElements() const { return m_keptElements; }
    const QString &Folder() const { return m_folder; }
    // The folders the template's picture files are taken from, in the order looked in (see
    // TemplatePictureFolders): a user's copy of a program's template looks beside itself first.
    const QStringList &PictureFolders() const { return m_pictureFolders; }
    std::vector<std::unique_ptr<Page>> &Pages() { return m_pages; }
    const std::vector<std::unique_ptr<Page>> &Pages() const { return m_pages; }

    // Objects by name (without regard to case); null when there is none (or of another class).
    Page *FindPage(const QString &name) const;
    Band *FindBand(const QString &name) const;
    ReportObject *FindObject(const QString &name) const;
    MemoView *FindMemo(const QString &name) const;
    // A new memo on the band, at bounds (report units); its name must be new in the report.
    MemoView *CreateMemo(Band *band, const QString &name, const QRectF &bounds);

    // Variables. A variable holds a report expression ("'Tại kho: A'", "12.5"); names compare
    // without regard to case. SetVariableValue stores a value as it is (a number, a date).
    // Variables of the report object itself (SetGlobalVariable) outlive template loads; the
    // template's and the program's own of one report give way to them only by name.
    void SetVariable(const QString &name, const QString &expression);
    void SetVariableValue(const QString &name, const QVariant &value);
    void SetGlobalVariable(const QString &name, const QString &expression);
    void SetGlobalVariableValue(const QString &name, const QVariant &value);
    bool HasVariable(const QString &name) const;
    QString VariableExpression(const QString &name) const;
    // The variable's value: its expression evaluated, or the value stored.
    QVariant VariableValue(const QString &name);
    QStringList VariableNames() const;
    // The variables the template itself declares, in its order, with the expressions it gives
    // them: what a saved template holds, whatever the program set for a run since.
    struct TemplateVariable
    {
        QString name;
        QString expression;
    };
    const QList<TemplateVariable> &TemplateVariables() const { return m_templateVariables; }
    // What a run gave the report besides its template: data sets, variables, the program's
    // functions, the before-print handler and the printer. A copy of the template laid out
    // apart (the designer's preview) prints as the report itself would.
    void TakeRunSettings(const Report &source);
    // How many variables there are: while a report is laid out variables only come (a template
    // load alone takes them away), so an unchanged count means the same names.
    qsizetype VariableCount() const { return m_variables.size() + m_globals.size(); }

    // Data sets bound by user name (without regard to case). The slots stay their owner's.
    void AddDataSet(ReportDataSet *slot);
    void RemoveDataSet(ReportDataSet *slot);
    ReportDataSet *FindDataSet(const QString &userName) const;
    const QList<ReportDataSet *> &DataSets() const { return m_dataSets; }

    // Functions the program lends to templates: called with the upper-cased name; setting
    // handled tells that the name was the program's.
    // Only names registered with AddFunction reach it.
    using UserFunction = std::function<QVariant(const QString &upperName, const QVariantList &args, bool &handled)>;
    void SetUserFunction(UserFunction function) { m_userFunction = std::move(function); }
    struct FunctionInfo
    {
        QString name;         // upper case, taken from the declaration
        QString declaration;  // "function VND(Amount: Currency; ...): string"
        QString category;
        QString description;
    };
    void AddFunction(const QString &declaration, const QString &category, const QString &description);
    const QList<FunctionInfo> &Functions() const { return m_functions; }
    // Calls the program's function of that name; handled stays false for a name not registered.
    QVariant CallUserFunction(const QString &upperName, const QVariantList &args, bool &handled) const;

    // Called for every object just before it is printed; it may change the object (its format,
    // text, visibility) for this and the following prints.
    using BeforePrint = std::function<void(ReportObject &object)>;
    void SetBeforePrint(BeforePrint hook) { m_beforePrint = std::move(hook); }
    const BeforePrint &GetBeforePrint() const { return m_beforePrint; }

    PrintOptions &PrintSettings() { return m_print; }
    const PrintOptions &PrintSettings() const { return m_print; }

    // Lays the template out over the bound data: pages of positioned items. Errors of the
    // template (a bad expression, an unknown variable or function) throw qor::Error.
    void PrepareReport();
    // The same, handing each page to sink as soon as it is laid out and keeping none, so that a
    // long report is printed without holding all its pages; Prepared() is left empty.
    using PageSink = std::function<void(PreparedPage &&page)>;
    void PreparePages(const PageSink &sink);
    const PreparedReport &Prepared() const { return m_prepared; }
    void ClearPrepared() { m_prepared = PreparedReport(); }
    // Changes the text of a laid-out text item (the preview's edit): the printout and the exports
    // of these pages show it, the template keeps its own. The item's value goes, so that an
    // export writes the text as typed.
    void EditPreparedText(int page, int item, const QString &text);

private:
    struct Variable
    {
        QString name;
        QString expression;
        QVariant value;
        bool isValue = false;
    };
    const Variable *FindVariable(const QString &name) const;

    std::vector<std::unique_ptr<Page>> m_pages;
    QString m_fileName;
    QString m_userCopyNotUsed;
    QString m_folder;
    QStringList m_pictureFolders;
    QStringList m_undrawnKinds;
    QList<KeptElementAt> m_keptElements;
    QList<TemplateVariable> m_templateVariables;
    QHash<QString, Variable> m_variables;        // upper-cased name
    QHash<QString, Variable> m_globals;
    QList<ReportDataSet *> m_dataSets;
    UserFunction m_userFunction;
    QList<FunctionInfo> m_functions;
    BeforePrint m_beforePrint;
    PrintOptions m_print;
    PreparedReport m_prepared;

    friend class TemplateReader;
};

// The value of a variable's expression text. Texts the program sets are quoted ("'Tại kho: A'");
// a name with a quote of its own ("'Nhà O'Brien'") is not a well-formed expression, and its
// text between the outer quotes is taken as it stands rather than failing the report.
QVariant EvaluateVariableText(const QString &expression, class ExprContext &context);

} // namespace rpt
