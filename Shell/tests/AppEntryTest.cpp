// The client started through the shell's exports by the host's side of
// them: the eight libraries loaded, the host's frame, the tax office on a
// free port and a fresh data root.

#include "AppEntryFixture.h"

#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Host/Certificates/tests/Pkcs12Fixture.h"
#include "Platform/UI/CheckBox.h"

namespace {

TEST_F(AppEntry, ANewUserRegistersAndTheHomePageOpensTheMonthsDeclarationCentre) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"), QStringLiteral("110000"));
  ASSERT_TRUE(client->InitSubApp(UIApplication().Handle()));
  GetSubAppInfo()->SetMainHandle(frame->Handle());
  // Armed before ExtraInit, since the wizard opens inside that call and the polling timer has to
  // be running by then to answer it.
  RegisterWhenAsked(kCode);
  QString params;
  EXPECT_TRUE(client->ExtraInit(0, params)) << Shown().join(u'\n').toStdString();
  EXPECT_EQ(params, QStringLiteral("ExecuteRet=True"));
  EXPECT_EQ(GlobalVars()->GetCurrentKjywr()->GetDJXH(), QStringLiteral("10111010800000001"));

  // The first showing asks for the certificate type: the installation offers several.
  bool askedForType = false;
  // The script saves the type the dialog offers without choosing one. The flag proves that the
  // dialog appeared, and the stored "0006" checked below proves that saving took effect. Capturing
  // the flag by reference works because the dialog is expected while ShowFrmView or the message
  // loop below still runs.
  WhenShown(QStringLiteral("cbxCertType"), [&askedForType](TCustomForm* form) {
    askedForType = true;
    TFormDriver::Click(TFormDriver::Find<TControl>(form, QStringLiteral("btnSave")));
  });
  // The company declares by department: its number is asked for at the start.
  WhenShown(QStringLiteral("edtBMBH"), [](TCustomForm* form) {
    TFormDriver::Find<TControl>(form, QStringLiteral("edtBMBH"))->SetText(QStringLiteral("1"));
    TFormDriver::Click(TFormDriver::Find<TControl>(form, QStringLiteral("btnSave")));
  });
  TFormDriver::Show(frame);
  ASSERT_TRUE(client->ShowFrmView(0, QString()));
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(askedForType);
  EXPECT_EQ(GetSubAppInfo()->ReadUserConfigText(GlobalVars()->GetCurrentKjywr()->GetNSRSBH(),
                                                QStringLiteral("cryptType"), QString()),
            QStringLiteral("0006"));
  TCustomForm* page = FormWith(QStringLiteral("grdViewers"));
  ASSERT_TRUE(page);
  // The home page has to be one of the frame's module forms, not merely a form somewhere on the
  // screen.
  EXPECT_TRUE(frame->ModuleForms().contains(page));
  auto* grid = TFormDriver::Find<TFennickGridPanel>(page, QStringLiteral("grdViewers"));
  ASSERT_EQ(grid->ControlCount(), 9);
  EXPECT_EQ(TFormDriver::Find<TLabel>(page, QStringLiteral("labNum"))->Caption(), QStringLiteral("(0)"));
  TFormDriver::SavePng(frame, QStringLiteral("Shell-KelHomePage.png"));

  // The month picker: the month before the current one.
  auto* picker = TFormDriver::Find<TFennickDTPicker>(page, QStringLiteral("dtSDYF"));
  ASSERT_TRUE(picker->Visible());
  const QString current = GetCurrentPeriod()->GetIncomeMonth().remove(u'-');
  // A day is appended to make a full date: "2024-05" becomes "202405", then 2024-05-01, and the
  // month before is 2024-04-01. From January the step leads to December of the year before.
  const QDate previous = QDate::fromString(current + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).addMonths(-1);
  TFormDriver::Click(picker);
  TComponent* months = page->FindComponent(QStringLiteral("FrmRQ"));
  ASSERT_TRUE(months);
  auto* year = TFormDriver::Find<TLabel>(months, QStringLiteral("lblNF"));
  // The label's grandparent is taken as the drop-down, so its visibility tells open from closed
  // here and after the pick.
  ASSERT_TRUE(year->Parent()->Parent()->Visible());
  // Pages back while the shown year is later than the wanted one. That is needed when the current
  // month is January; otherwise both months share a year.
  while (year->Caption().toInt() > previous.year())
    TFormDriver::Click(TFormDriver::Find<TLabel>(months, QStringLiteral("btnPagePre")));
  TFormDriver::Click(TFormDriver::Find<TLabel>(months, QStringLiteral("lblMonth%1").arg(previous.month())));
  TFormDriver::ProcessMessages();
  // The pick has to reach the shared period and not just the picker's own text.
  EXPECT_EQ(GetCurrentPeriod()->GetIncomeMonth().remove(u'-'), previous.toString(QStringLiteral("yyyyMM")));
  EXPECT_EQ(picker->Text(), previous.toString(QStringLiteral("yyyy年MM月")));
  EXPECT_FALSE(year->Parent()->Parent()->Visible());

  // The non-resident cell runs the month's declaration centre.
  TFormDriver::Click(grid->Controls(7));
  // The click's work may be queued, so the messages are processed before the current function code
  // is read.
  TFormDriver::ProcessMessages();
  QString function;
  GetCurFuncCode(function);
  EXPECT_EQ(function, QStringLiteral("M9300-09-01-00-00"));
  EXPECT_TRUE(client->FreeDLLProc());
  Shown();
}

TEST_F(AppEntry, ASpecialStartModeLeavesTheCallersPairsAndCreatesNothing) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PortalMode"), QStringLiteral("1"));
  // Counted before the start, so that a component created under the application's owner would show
  // as a difference afterwards.
  const int before = UIApplication().Owner()->ComponentCount();
  QString params = QStringLiteral("a=1;");
  EXPECT_TRUE(client->ExtraInit(0, params));
  // The result is appended to the caller's text: "a=1;" stays in front and "ExecuteRet=True"
  // follows without a closing semicolon.
  EXPECT_EQ(params, QStringLiteral("a=1;ExecuteRet=True"));
  EXPECT_EQ(UIApplication().Owner()->ComponentCount(), before);
}

TEST_F(AppEntry, AFailedLoginWritesItsPairsAfterTheCallersAndCutsTheTextAtTheBuffer) {
  ASSERT_TRUE(client->InitSubApp(UIApplication().Handle()));
  // The registration is cancelled: the login fails.
  WhenShown(QStringLiteral("edtNSRSBH"), [](TCustomForm* form) { form->SetModalResult(mrCancel); });
  QString params = QStringLiteral("a=1;");
  EXPECT_FALSE(client->ExtraInit(0, params));
  EXPECT_EQ(params, QStringLiteral("a=1;ExecuteRet=False;returncode=1"));
  // A WhenShown script runs once and then switches its timer off, so each further login attempt
  // needs its own.
  WhenShown(QStringLiteral("edtNSRSBH"), [](TCustomForm* form) { form->SetModalResult(mrCancel); });
  params.clear();
  EXPECT_FALSE(client->ExtraInit(0, params));
  // With an empty text from the caller the answer starts directly with ExecuteRet, without a
  // leading separator.
  EXPECT_EQ(params, QStringLiteral("ExecuteRet=False;returncode=1"));

  // A text longer than the buffer comes back cut at 4096 bytes with its zero.
  WhenShown(QStringLiteral("edtNSRSBH"), [](TCustomForm* form) { form->SetModalResult(mrCancel); });
  // The text goes in with 4999 characters before its zero: "a=" and 4997 times "x". That is longer
  // than the client's buffer, so the length measured afterwards shows the cut and not the input.
  QByteArray buffer(5000, 'x');
  buffer.replace(0, 2, "a=");
  buffer[4999] = '\0';
  char* pointers[] = {buffer.data()};
  client->ExtraInitRaw(0, pointers);
  EXPECT_EQ(std::strlen(buffer.constData()), size_t{TClientEntry::kBufferSize - 1});
}

TEST_F(AppEntry, APublicComputerIsRemindedOnClose) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PublicComputer"), QStringLiteral("1"));
  // Empties the recorder, so the reminder found below can only come from closing the client.
  Shown();
  EXPECT_TRUE(client->FreeDLLProc());
  // Recorded entries read as method, title and text joined by "|". Only the beginning of the
  // reminder's text is compared.
  EXPECT_TRUE(Shown().join(u'\n').contains(QStringLiteral("ShowReminder|提醒|为了保证数据的安全")));
}

// --- the channels, the settings window and its pages

class AppChannels : public AppEntry {
 protected:
  // Adds the library exports and a registered, logged-in company to the base fixture, because the
  // channel answers depend on both.
  void SetUp() override {
    AppEntry::SetUp();
    SetLibraryExports(frame, host);
    // A failed ASSERT inside StartRegistered returns from that helper alone; this wrapper makes it
    // end the set-up as well.
    ASSERT_NO_FATAL_FAILURE(StartRegistered());
    // Drops the messages of the registration, so tests can compare Shown() with exact lists.
    Shown();
  }
  void TearDown() override {
    if (!moduleFolder.isEmpty()) {
      // This folder belongs to the installation and not to the test's data root, so it has to be
      // removed here. The rmdir takes Startup away only when it is empty, which spares whatever
      // else lies in it.
      QDir(moduleFolder + QStringLiteral("/Startup/SBFSB")).removeRecursively();
      QDir(moduleFolder).rmdir(QStringLiteral("Startup"));
    }
    AppEntry::TearDown();
  }
  // The export's answer is written over the text it was given, so the buffer is both argument and
  // result.
  QString Call(const char* exportName, const QString& text) {
    QString buffer = text;
    EXPECT_TRUE(frame->ChannelCall()(QString::fromLatin1(exportName), buffer));
    return buffer;
  }
  // Find's result is dereferenced at once, so the key has to be one the frame's menu holds.
  const THostMenuItem& Entry(const char* key) { return *frame->Menu().Find(QString::fromLatin1(key)); }
  // The module is installed in the installation's module folder for the test, and removed after it.
  QString UseModuleFolder() {
    moduleFolder = QDir(GetSubAppInfo()->GetModulePath()).absolutePath();
    QDir().mkpath(moduleFolder + QStringLiteral("/Startup/SBFSB"));
    return moduleFolder;
  }
  // Writes a shell script that prints its arguments, one to a line, into the record file. The
  // file's existence then proves that the program ran, and its content shows what it was given.
  // The owner's execute permission is needed for the start.
  static void WriteProgram(const QString& path, const QString& record) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1\"\n").arg(record).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The section of the company logged in: its taxpayer number.
  static void WriteStatus(const QString& folder, const QString& fileName) {
    const QString section = GlobalVars()->GetCurrentKjywr()->GetNSRSBH();
    // The values reach the disk at the latest when this object is destroyed at the end of the
    // function, before the caller goes on to refresh or run the channel.
    QSettings status(folder + QStringLiteral("/Startup/SBFSB/status.ini"), QSettings::IniFormat);
    status.setValue(section + QStringLiteral("/Enable"), QStringLiteral("1"));
    status.setValue(section + QStringLiteral("/Filename"), fileName);
  }
  QString moduleFolder;
};

TEST_F(AppChannels, TheNavigatorShowsTheChannelsTheirExportsAllow) {
  // A visibility answer keeps the caller's pairs and ends every pair with ";".
  EXPECT_EQ(Call("IsShowMutiCompany", QStringLiteral("a=1;ChannelCanVisible=0;")),
            QStringLiteral("a=1;ChannelCanVisible=1;"));
  TFormDriver::Show(frame);
  EXPECT_TRUE(Entry("ERVNU-DQY").Visible);
  EXPECT_FALSE(Entry("ERVNU-BBQH").Visible);
  // Without the social-insurance-fee module the company has no section: hidden, not-installed pictures.
  EXPECT_FALSE(Entry("ERVNU-SBFSB").Visible);
  EXPECT_TRUE(Entry("ERVNU-SBFSB").NormalIcon.endsWith(QStringLiteral("Images/Navbar/SBFSBNotInstall/btn_SBFSB1.png")))
      << Entry("ERVNU-SBFSB").NormalIcon.toStdString();
  EXPECT_TRUE(Entry("ERVNU-CZSC").Visible);

  // Edition type "10" has no multi-company channel.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("AppVerTypeCode"), QStringLiteral("10"));
  // The export's own answer is checked first, and after the refresh its effect on the menu entry.
  EXPECT_EQ(Call("IsShowMutiCompany", QStringLiteral("ChannelCanVisible=1;")), QStringLiteral("ChannelCanVisible=0;"));
  frame->RefreshChannels();
  EXPECT_FALSE(Entry("ERVNU-DQY").Visible);
}

TEST_F(AppChannels, TheModuleProgramStartsOnlyFromTheModuleFolder) {
  const QString folder = UseModuleFolder();
  const QString record = root.Path() + QStringLiteral("/arguments.txt");
  WriteProgram(folder + QStringLiteral("/Startup/SBFSB/sbfsb.sh"), record);
  WriteStatus(folder, QStringLiteral("sbfsb.sh"));
  // The module was put in place after the set-up, so the channels are asked again before the entry
  // is read.
  frame->RefreshChannels();
  EXPECT_TRUE(Entry("ERVNU-SBFSB").Visible);
  EXPECT_TRUE(Entry("ERVNU-SBFSB").NormalIcon.contains(QStringLiteral("SBFSBInstalled")));
  EXPECT_TRUE(frame->RunFunction(QStringLiteral("ERVNU-SBFSB")));
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return QFile::exists(record); }, 5000));
  // The shell creates the record before printf fills it, so existence alone is not enough. The
  // result of this wait is not checked: a file that is still empty fails the comparison below.
  TFormDriver::WaitFor([&] { return QFileInfo(record).size() > 0; }, 2000);
  // A single argument is passed; it carries 1100, where the region was set as 110000.
  EXPECT_EQ(QString::fromUtf8(ReadFile(record)), QStringLiteral("Areacode=1100\n"));

  // A status file that names a program elsewhere is not followed.
  const QString outside = root.Path() + QStringLiteral("/outside.txt");
  const QString elsewhere = root.Path() + QStringLiteral("/elsewhere.sh");
  WriteProgram(elsewhere, outside);
  // Two forms of name are tried: one that climbs with "../../" and one that is an absolute path.
  // RunFunction still returns true for both, so the proof lies in the record that must not appear.
  for (const QString& name : {QStringLiteral("../../") + QFileInfo(elsewhere).fileName(), elsewhere}) {
    WriteStatus(folder, name);
    EXPECT_TRUE(frame->RunFunction(QStringLiteral("ERVNU-SBFSB")));
  }
  TFormDriver::ProcessMessages();
  // An absence cannot be waited for, so a program that did start gets 300 ms to leave its record.
  QThread::msleep(300);
  EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(AppChannels, TheSettingsWindowListsTheExportedPagesLessTheHiddenOnes) {
  // The window with every page offered: the hidden codes are left out.
  const auto any = [](const QString&) -> TSettingsPageProc {
    // Answers any export name with a page procedure that does nothing, so the list is tested
    // without a library behind it.
    return [](HWND, HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {};
  };
  THostSettingsWindow all(nullptr, any,
                          QStringLiteral("FunTitle=设置;NoVisibleMenus=01003-01-02-00-00|M9301-04-06-00-00|"));
  QStringList captions;
  for (const THostSettingsPage& page : all.Listed()) captions << page.Caption;
  // Seven pages remain after the two codes joined by "|" are left out; the login password page is
  // checked by its caption as one of those gone.
  EXPECT_EQ(captions.size(), 7);
  EXPECT_FALSE(captions.contains(QStringLiteral("登录密码设置")));
  EXPECT_EQ(all.Caption(), QStringLiteral("设置"));

  // The client's export opens the host's window with the client's pages.
  TFormDriver::Show(frame);
  QStringList listed;
  QString caption;
  // The script runs while RunFunction is still inside the open window, so the captured list and
  // caption are filled by the time that call returns. Closing the form at the end is what lets it
  // return.
  WhenShown(QStringLiteral("lstPages"), [&](TCustomForm* form) {
    auto* window = dynamic_cast<THostSettingsWindow*>(form);
    caption = form->Caption();
    for (const THostSettingsPage& page : window->Listed()) listed << page.Caption;
    TFormDriver::ProcessMessages();
    TFormDriver::SavePng(form, QStringLiteral("Host-SettingsCompanyInfo.png"));
    // Pages are counted from 0, so 2 is the third one, the tax information page in the order
    // checked below.
    window->ShowPage(2);
    TFormDriver::ProcessMessages();
    TFormDriver::SavePng(form, QStringLiteral("Host-SettingsTaxInfo.png"));
    form->Close();
  });
  EXPECT_TRUE(frame->RunFunction(QStringLiteral("ERVNU-XTSZ")));
  EXPECT_EQ(caption, QStringLiteral("系统设置"));
  // Fixes the order of the first three pages and leaves the rest of the list open.
  EXPECT_EQ(listed.mid(0, 3),
            QStringList({QStringLiteral("单位信息"), QStringLiteral("办税人员信息"), QStringLiteral("办税信息")}));
}

// Gives the exported pages a parent as the settings window would: a visible form of 900 by 600
// with a panel filling it, whose handle the exports receive.
class SettingsPages : public AppChannels {
 protected:
  void SetUp() override {
    AppChannels::SetUp();
    host_ = CreateForm<TForm>(nullptr);
    host_->SetBounds(0, 0, 900, 600);
    parent = new TPanel(host_);
    parent->SetParent(host_);
    parent->SetAlign(alClient);
    TFormDriver::Show(host_);
  }
  void TearDown() override {
    // The form goes first, while the libraries and the frame that the pages in it rely on are
    // still there.
    FreeObject(host_);
    AppChannels::TearDown();
  }
  // The page an export built in the parent panel, found by one of its components.
  TCustomForm* Open(const char* exportName, const QString& component) {
    TPluginLibrary* shell = nullptr;
    // Looks for the shell's library by its file name without folder and extension, so the test
    // does not depend on the platform's library suffix.
    for (const auto& library : host.Deliverables())
      if (QFileInfo(library->Path()).completeBaseName() == QLatin1String("Ostrel")) shell = library.get();
    // The cast is not checked by the compiler: the export has to take exactly two window handles
    // and seven integers.
    const auto show = reinterpret_cast<TSettingsPageProc>(shell->Symbol(exportName));
    EXPECT_TRUE(show);
    if (!show) return nullptr;
    show(UIApplication().Handle(), parent->Handle(), 0, 0, 0, 0, 0, 0, 0);
    TFormDriver::ProcessMessages();
    // FormWith prefers the latest visible form, so a page opened a second time is found instead of
    // an older hidden one with the same component.
    return FormWith(component);
  }
  static TControl* Part(TCustomForm* page, const char* name) {
    return TFormDriver::Find<TControl>(page, QString::fromLatin1(name));
  }
  // Reads the stored column, not the company object in memory. Tests that compare both show that a
  // change was written as well as taken over.
  QString CompanyColumn(const char* column) {
    return Scalar(QStringLiteral("SELECT %1 FROM KJYWRXXBMFB WHERE KJYWRID = %2")
                      .arg(QString::fromLatin1(column))
                      .arg(GlobalVars()->GetCurrentKjywr()->GetKJYWRID()));
  }
  QString Scalar(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql));
    // A query without rows gives an empty text, which looks the same as an empty column.
    return query->IsEmpty() ? QString() : query->Fields(0)->AsString();
  }
  TForm* host_ = nullptr;
  TPanel* parent = nullptr;
};

TEST_F(SettingsPages, TheCompanyPageStoresTheDepartmentCodeOfAFiledCompany) {
  TCustomForm* page = Open("ShowCompanyInfo", QStringLiteral("edtBMBH"));
  ASSERT_TRUE(page);
  EXPECT_TRUE(Part(page, "edtBMBH")->Visible());
  Part(page, "edtBMBH")->SetText(QStringLiteral("7"));
  TFormDriver::Click(Part(page, "btnSave"));
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||保存成功。")}));
  EXPECT_EQ(CompanyColumn("BMBH"), QStringLiteral("7"));
  // The one code entered is stored three ways: as the number, as the department's name, and
  // through the flag checked next, which becomes "1".
  EXPECT_EQ(CompanyColumn("BMMC"), QStringLiteral("7"));
  EXPECT_EQ(CompanyColumn("FBMSBSFQY"), QStringLiteral("1"));
  // Closed before the export is called again, so that the search for "edtBMBH" cannot return this
  // page with its old state.
  page->Close();
  TFormDriver::ProcessMessages();

  // A company without department filing has no department field, and saving asks for the code.
  GlobalVars()->GetCurrentKjywr()->SetValue(QStringLiteral("FBMSBBABZ"), QStringLiteral("0"));
  // Set on the company in memory without a database write; the page opened next has to take its
  // state from that object.
  GlobalVars()->GetCurrentKjywr()->SetValue(QStringLiteral("BMBH"), QString());
  page = Open("ShowCompanyInfo", QStringLiteral("edtBMBH"));
  ASSERT_TRUE(page);
  // The field is hidden but still exists, which is why Open can find the page by it and why saving
  // still judges its empty text.
  EXPECT_FALSE(Part(page, "edtBMBH")->Visible());
  TFormDriver::Click(Part(page, "btnSave"));
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||请输入部门编号。")}));
}

TEST_F(SettingsPages, TheTaxOfficerPageSavesRealChangesAndHandsThemToThePlatform) {
  const IntfPtr<ICZYManager> operators = CZYManager();
  operators->SetXM(QStringLiteral("Alice"));
  operators->SetSJ(QStringLiteral("13800000000"));
  // The names come as lines of one text; the first is taken so that the saved officer has a post
  // from the list.
  operators->SetGW(operators->GetGWNameList().section(QLatin1Char('\n'), 0, 0).trimmed());
  // Saved before the page opens, so that the page starts from stored values and the next click is
  // measured against them.
  ASSERT_EQ(operators->SaveUserInfo(), 0);
  TCustomForm* page = Open("ShowTaxorInfo", QStringLiteral("edtMobilePhone"));
  ASSERT_TRUE(page);
  EXPECT_EQ(Part(page, "edtName")->GetText(), QStringLiteral("Alice"));

  // Only the letter case changed: nothing is saved, nothing handed over.
  Part(page, "edtName")->SetText(QStringLiteral("ALICE"));
  TFormDriver::Click(Part(page, "btnSave"));
  EXPECT_TRUE(Shown().isEmpty());
  QString id, mobile, name, address, options;
  PlatformManager()->GetBsyUser(id, mobile, name, address, options);
  // The platform's copy is the witness: the address is still empty, so the officer has not been
  // handed over. The save further down fills it.
  EXPECT_TRUE(address.isEmpty());

  // A real change at last; the name field still holds "ALICE", so the address is what makes this
  // save count.
  Part(page, "edtAddress")->SetText(QStringLiteral("上海路1号"));
  TFormDriver::Click(Part(page, "btnSave"));
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||保存成功。")}));
  EXPECT_EQ(operators->GetLXDZ(), QStringLiteral("上海路1号"));
  PlatformManager()->GetBsyUser(id, mobile, name, address, options);
  EXPECT_EQ(address, QStringLiteral("上海路1号"));
  EXPECT_EQ(mobile, QStringLiteral("13800000000"));
}

TEST_F(SettingsPages, TheTaxInformationPageListsEachDownloadsTimes) {
  TCustomForm* page = Open("ShowTaxInfoMgr", QStringLiteral("btnDownLoad"));
  ASSERT_TRUE(page);
  auto* grid = TFormDriver::Find<TVirtualStringTree>(page, QStringLiteral("VSTGrid"));
  // Rows appear with the first successful update and not when the page opens.
  EXPECT_EQ(grid->RootNodeCount(), 0u);
  TFormDriver::Click(Part(page, "btnDownLoad"));
  EXPECT_EQ(Shown().filter(QStringLiteral("办税信息下载成功！")).size(), 1);
  ASSERT_EQ(grid->RootNodeCount(), 9u);
  // Column 3 holds the latest time. After the second download the same text has to stand in column
  // 2 as the previous one.
  const QString first = grid->Text(grid->GetFirst(), 3);
  EXPECT_FALSE(first.isEmpty());
  TFormDriver::Click(Part(page, "btnDownLoad"));
  Shown();
  // Goes through the whole grid because one pair of times is written to each of the nine rows.
  for (TVirtualNode* node = grid->GetFirst(); node; node = grid->GetNext(node)) EXPECT_EQ(grid->Text(node, 2), first);
  EXPECT_EQ(grid->Text(grid->GetFirst(), 1), QStringLiteral("所得信息"));
  TFormDriver::SavePng(page, QStringLiteral("Shell-TaxInfoMgr.png"));

  // A changed department filing is told.
  bool hinted = false;
  // Changes the flag in memory to a value the download will not bring. DoSave compares its kept
  // copy with the updated company and shows the hint when the two differ.
  GlobalVars()->GetCurrentKjywr()->SetValue(QStringLiteral("FBMSBBABZ"), QStringLiteral("0"));
  WhenShown(QStringLiteral("pnl1"), [&](TCustomForm* form) {
    hinted = true;
    form->SetModalResult(mrOk);
  });
  TFormDriver::Click(Part(page, "btnDownLoad"));
  EXPECT_TRUE(hinted);
  Shown();

  // With the tax office gone the company keeps its time and the grid its rows.
  const QString kept = GlobalVars()->GetCurrentKjywr()->GetValue(QStringLiteral("GXSJ"));
  // Taken before the office stops. A failed update has to put the company back from the kept copy
  // and leave before the rows are filled, so both texts must come out unchanged.
  const QString shownLatest = grid->Text(grid->GetFirst(), 3);
  office->Stop();
  TFormDriver::Click(Part(page, "btnDownLoad"));
  // The manager's text is shown, and nothing else.
  const QStringList failure = Shown().filter(QStringLiteral("ShowInfo|"));
  ASSERT_EQ(failure.size(), 1);
  // An entry ending in "|" would be a message without text, so this makes sure the manager gave a
  // reason.
  EXPECT_FALSE(failure.at(0).endsWith(QStringLiteral("|"))) << failure.at(0).toStdString();
  EXPECT_FALSE(failure.at(0).contains(QStringLiteral("办税信息下载成功！")));
  EXPECT_EQ(GlobalVars()->GetCurrentKjywr()->GetValue(QStringLiteral("GXSJ")), kept);
  EXPECT_EQ(grid->Text(grid->GetFirst(), 3), shownLatest);
  // The entry comes from the earlier successful downloads; a failed one returns before the log is
  // written.
  EXPECT_TRUE(QString::fromUtf8(ReadFile(root.Path() + QStringLiteral("/logs/operation.log")))
                  .contains(QStringLiteral("通过网络下载更新办税信息。")));
}

TEST_F(SettingsPages, TheImportFileIsResolvedBeforeTheUpdate) {
  TCustomForm* page = Open("ShowTaxInfoMgr", QStringLiteral("btnDownLoad"));
  ASSERT_TRUE(page);
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  const QString dat = root.Path() + QStringLiteral("/x.dat");
  // An empty file is enough: it passes the first existence check, so the case gets as far as the
  // missing "x.dat.zip".
  QFile(dat).open(QIODevice::WriteOnly);
  const struct {
    QString picked;
    QString shown;
  } cases[] = {
      // Nothing chosen.
      {QString(), QStringLiteral("ShowInfo||您没有选择导入文件！")},
      // A file that is not there.
      {root.Path() + QStringLiteral("/none.zip"),
       QStringLiteral("ShowInfo||您输入的文件名称不存在或者文件类型不匹配！")},
      // Another extension: its ".zip" twin is needed.
      {dat, QStringLiteral("ShowInfo||选定文件【%1.zip】不存在。").arg(dat)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked.toStdString());
    if (!c.picked.isEmpty()) {
      // Queued before the click, because the picker takes its answer from the recorder while the
      // click is being handled.
      ui->QueueAnswer(c.picked);
      TFormDriver::Click(Part(page, "sBtnSelectPzbFile"));
      // The edit box shows the bare file name, while the full path is kept on the page for the
      // import.
      EXPECT_EQ(Part(page, "edtPZBFileName")->GetText(), QFileInfo(c.picked).fileName());
    }
    // Clears what picking may have recorded, so the exact comparison below covers the import
    // button alone. A single message also shows that no update followed it.
    Shown();
    TFormDriver::Click(Part(page, "btnSave"));
    EXPECT_EQ(Shown(), QStringList({c.shown}));
  }
}

TEST_F(SettingsPages, AnImportedPackageUpdatesTheCompanyWithoutTheOffice) {
  TCustomForm* page = Open("ShowTaxInfoMgr", QStringLiteral("btnDownLoad"));
  ASSERT_TRUE(page);
  auto* grid = TFormDriver::Find<TVirtualStringTree>(page, QStringLiteral("VSTGrid"));
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  // Taken straight from the server object in this process, so that getting the package does not
  // count as a request.
  const QByteArray package = office->Office().MediaFile(GlobalVars()->GetCurrentKjywr()->GetNSRSBH());
  const QString upper = WriteFile(root.Path() + QStringLiteral("/x.ZIP"), package);
  const QString dat = WriteFile(root.Path() + QStringLiteral("/y.dat"), QByteArrayLiteral("not a package"));
  // The ".dat" file holds no package and its twin does, so a successful import proves that the
  // twin was the one read.
  WriteFile(dat + QStringLiteral(".zip"), package);
  const auto asked = [this] {
    int count = 0;
    // Adds one for each request with this business code; an unchanged sum at the end shows that
    // the imports did not ask the office.
    for (const TTaxRequest& request : office->Office().JsonRequests()) count += request.businessCode == "J042";
    return count;
  };
  const int askedBefore = asked();
  // The company's filing is not what the package brings: the first import tells it lapsed.
  GlobalVars()->GetCurrentKjywr()->SetValue(QStringLiteral("FBMSBBABZ"), QStringLiteral("0"));
  int hints = 0;
  const struct {
    QString picked;
    // A running total, not a count per case: the first import brings it to 1 and the second has to
    // leave it there.
    int hints;
  } cases[] = {
      // An upper-case ".ZIP" is taken as it stands.
      {upper, 1},
      // Another extension is taken through its ".zip" twin; the filing is unchanged now.
      {dat, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked.toStdString());
    // Armed in the second case too, where no hint is expected: one that did open would be closed
    // and counted as 2 instead of blocking the test.
    WhenShown(QStringLiteral("pnl1"), [&hints](TCustomForm* form) {
      ++hints;
      form->SetModalResult(mrOk);
    });
    ui->QueueAnswer(c.picked);
    TFormDriver::Click(Part(page, "sBtnSelectPzbFile"));
    Shown();
    TFormDriver::Click(Part(page, "btnSave"));
    EXPECT_TRUE(Shown().filter(QStringLiteral("ShowInfo|")).isEmpty());
    EXPECT_EQ(grid->RootNodeCount(), 9u);
    EXPECT_FALSE(grid->Text(grid->GetFirst(), 3).isEmpty());
    EXPECT_EQ(hints, c.hints);
  }
  EXPECT_EQ(asked(), askedBefore);
  EXPECT_TRUE(QString::fromUtf8(ReadFile(root.Path() + QStringLiteral("/logs/operation.log")))
                  .contains(QStringLiteral("通过介质导入更新办税信息。")));
}

// --- the declaration and payment mode pages

bool Checked(TControl* button) { return dynamic_cast<TButtonControl*>(button)->Checked(); }

TEST_F(SettingsPages, TheDeclarationModeIsSavedWithAnUpdateAndPutBackWhenThatFails) {
  const IntfPtr<IKjywrInfo> company = GlobalVars()->GetCurrentKjywr();
  // In this test 1 is network and 0 is media; the company has to start in network mode for the
  // first switch to be a change.
  ASSERT_EQ(company->GetDeclareMode(), 1);
  TCustomForm* page = Open("ShowDeclareModeSet", QStringLiteral("rbMediaDeclare"));
  ASSERT_TRUE(page);
  EXPECT_TRUE(Checked(Part(page, "rbNetDeclare")));
  TFormDriver::SavePng(page, QStringLiteral("Shell-DeclareModeSet.png"));
  const QString log = root.Path() + QStringLiteral("/logs/operation.log");

  TFormDriver::Click(Part(page, "rbMediaDeclare"));
  TFormDriver::Click(Part(page, "btnSave"));
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo||修改成功！")}));
  EXPECT_EQ(company->GetDeclareMode(), 0);
  // The mode is checked in memory and in the database, since a save has to change both.
  EXPECT_EQ(CompanyColumn("SBMS"), QStringLiteral("0"));
  EXPECT_TRUE(QString::fromUtf8(ReadFile(log)).contains(QStringLiteral("设置用户的申报模式为[0]")));
  TFormDriver::Click(Part(page, "rbNetDeclare"));
  TFormDriver::Click(Part(page, "btnSave"));
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo||修改成功！")}));
  EXPECT_EQ(company->GetDeclareMode(), 1);
  EXPECT_TRUE(QString::fromUtf8(ReadFile(log)).contains(QStringLiteral("设置用户的申报模式为[1]")));

  // Back to media, then to network with the tax office gone: the company stays in media mode.
  TFormDriver::Click(Part(page, "rbMediaDeclare"));
  TFormDriver::Click(Part(page, "btnSave"));
  Shown();
  office->Stop();
  TFormDriver::Click(Part(page, "rbNetDeclare"));
  TFormDriver::Click(Part(page, "btnSave"));
  const QStringList failure = Shown().filter(QStringLiteral("ShowInfo|"));
  ASSERT_EQ(failure.size(), 1);
  // Together with the next line this rules out the success text and an empty message, without
  // tying the test to the wording of the failure.
  EXPECT_NE(failure.at(0), QStringLiteral("ShowInfo||修改成功！"));
  EXPECT_NE(failure.at(0), QStringLiteral("ShowInfo||"));
  EXPECT_EQ(company->GetDeclareMode(), 0);
  EXPECT_EQ(CompanyColumn("SBMS"), QStringLiteral("0"));
  // The buttons have to go back with the company, otherwise the page would show network mode while
  // media is stored.
  EXPECT_TRUE(Checked(Part(page, "rbMediaDeclare")));
  EXPECT_FALSE(Checked(Part(page, "rbNetDeclare")));
  EXPECT_TRUE(Part(page, "btnSave")->Enabled());
}

TEST_F(SettingsPages, ThePaymentModeShowsItsFunctionsInTheHostsMenu) {
  const IntfPtr<IMenuManager> menus = MenuManager();
  const auto hidden = [&](const char* number) {
    // The hidden list holds codes with their prefix, so the number gets it before the search;
    // IndexOf gives a negative number for a code that is not listed.
    return menus->GetHideMenus()->IndexOf(menus->AddCodePrefix(QString::fromLatin1(number))) >= 0;
  };
  // Nothing stored: the declaration-mode page's menu rule takes the
  // agreement, and keeps the payment function.
  TCustomForm* page = Open("ShowDeclareModeSet", QStringLiteral("rbMediaDeclare"));
  ASSERT_TRUE(page);
  TFormDriver::Click(Part(page, "btnSave"));
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo||修改成功！")}));
  EXPECT_FALSE(hidden("104-04-00-00-00"));
  page->Close();
  TFormDriver::ProcessMessages();

  // So does the payment page.
  page = Open("ShowPayTaxModeSet", QStringLiteral("rbSFXY"));
  ASSERT_TRUE(page);
  // With no mode stored yet the page shows the agreement as chosen, so the click on the other
  // button below is a real change.
  EXPECT_TRUE(Checked(Part(page, "rbSFXY")));
  EXPECT_FALSE(Checked(Part(page, "rbYHD")));
  TFormDriver::SavePng(page, QStringLiteral("Shell-PayTaxModelSet.png"));
  TFormDriver::Click(Part(page, "rbYHD"));
  TFormDriver::Click(Part(page, "tbtSave"));
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||修改成功！")}));
  EXPECT_EQ(GetUserConfig()->ReadValue(GlobalVars()->GetCurrentKjywr()->GetKJYWRBM(), QStringLiteral("PayTaxModel"),
                                       QString()),
            QStringLiteral("YHD"));
  // The two modes hide opposite functions: "YHD" hides 300-07-01 and 104-04-02 and keeps
  // 104-04-03, and the agreement chosen further down turns the checked entries round.
  EXPECT_TRUE(hidden("300-07-01-00-00"));
  EXPECT_TRUE(hidden("104-04-02-00-00"));
  EXPECT_FALSE(hidden("104-04-03-00-00"));
  // The host's menu follows the lists it was handed.
  for (const char* number : {"300-07-01-00-00", "104-04-02-00-00"}) {
    const THostMenuItem* item = frame->Menu().Find(menus->AddCodePrefix(QString::fromLatin1(number)));
    // The host's menu need not contain the entry; when it does, it has to be invisible.
    if (item) {
      EXPECT_FALSE(item->Visible) << number;
    }
  }
  // Switching back shows that the hidden list is corrected both ways: codes are taken out of it as
  // well as added.
  TFormDriver::Click(Part(page, "rbSFXY"));
  TFormDriver::Click(Part(page, "tbtSave"));
  Shown();
  EXPECT_FALSE(hidden("300-07-01-00-00"));
  EXPECT_TRUE(hidden("104-04-03-00-00"));
}

// In region "3100" the switch to network first registers the company with
// the regional certificate (its password asked in the certificate dialog),
// then updates it from the servers; a refused registration changes nothing.
TEST_F(SettingsPages, InRegion31TheSwitchToNetworkRegistersTheCompanyFirst) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"), QStringLiteral("3100"));
  const IntfPtr<IKjywrInfo> company = GlobalVars()->GetCurrentKjywr();
  TPkcs12Spec certificate;
  // Ties the certificate to the company by putting the company's own KJYWRBM into its subject.
  certificate.SubjectSerial = company->GetKJYWRBM();
  ASSERT_TRUE(WritePkcs12(root.Path() + QStringLiteral("/certs/inserted/ca.p12"), certificate));
  const QString log = root.Path() + QStringLiteral("/logs/operation.log");
  // Both tables' mode and the main one's update time.
  const QString record = QStringLiteral(
                             "SELECT t1.SBMS || '|' || t2.SBMS || '|' || IFNULL(t2.GXSJ, '') FROM KJYWRXXBMFB t1 "
                             "JOIN KJYWRXXB t2 ON t1.KJYWRBM = t2.KJYWRBM WHERE t1.KJYWRID = %1")
                             .arg(company->GetKJYWRID());
  TCustomForm* page = Open("ShowDeclareModeSet", QStringLiteral("rbMediaDeclare"));
  ASSERT_TRUE(page);
  TFormDriver::Click(Part(page, "rbMediaDeclare"));
  TFormDriver::Click(Part(page, "btnSave"));
  ASSERT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo||修改成功！")}));
  ASSERT_EQ(company->GetDeclareMode(), 0);
  // Forgets the certificate state held so far, so that the switch below has to ask for the
  // password.
  SHCAManager()->ResetCA();

  // The certificate dialog cancelled: the company stays in media mode, as stored.
  const QString before = Scalar(record);
  // The baseline for both halves of the test: equal after the cancelled dialog, greater after the
  // successful switch.
  const int requests = office->Office().JsonRequests().size();
  int asked = 0;
  WhenShown(QStringLiteral("edtPrivateKey"), [&](TCustomForm* dialog) {
    ++asked;
    TFormDriver::Click(Part(dialog, "btnCancel"));
  });
  TFormDriver::Click(Part(page, "rbNetDeclare"));
  TFormDriver::Click(Part(page, "btnSave"));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")),
            QStringList({QStringLiteral("ShowInfo||因取消输入密码，CA校验失败。")}));
  EXPECT_EQ(company->GetDeclareMode(), 0);
  // The text is both modes and the update time, joined by "|". IFNULL matters in the query,
  // because joining a null time would make the whole text null instead of "0|0|".
  EXPECT_TRUE(before.startsWith(QStringLiteral("0|0|"))) << before.toStdString();
  // Comparing the whole text covers the update time too, so a half-finished switch would show even
  // with both modes still at 0.
  EXPECT_EQ(Scalar(record), before);
  EXPECT_EQ(office->Office().JsonRequests().size(), requests) << "no update was asked for";
  EXPECT_FALSE(SHCAManager()->HasCompanyCertCode());
  EXPECT_TRUE(Checked(Part(page, "rbMediaDeclare")));
  EXPECT_FALSE(Checked(Part(page, "rbNetDeclare")));
  EXPECT_TRUE(Part(page, "btnSave")->Enabled());
  EXPECT_FALSE(QString::fromUtf8(ReadFile(log)).contains(QStringLiteral("设置用户的申报模式为[1]")));

  // The certificate's password given: registered, updated and stored in network mode.
  WhenShown(QStringLiteral("edtPrivateKey"), [&](TCustomForm* dialog) {
    ++asked;
    Part(dialog, "edtPrivateKey")->SetText(certificate.Password);
    TFormDriver::Click(Part(dialog, "btnOk"));
  });
  // The cancelled attempt put the buttons back to media, so network has to be chosen again before
  // saving.
  TFormDriver::Click(Part(page, "rbNetDeclare"));
  TFormDriver::Click(Part(page, "btnSave"));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo||修改成功！")}));
  EXPECT_TRUE(SHCAManager()->HasCompanyCertCode());
  EXPECT_EQ(company->GetDeclareMode(), 1);
  EXPECT_TRUE(Scalar(record).startsWith(QStringLiteral("1|1|"))) << Scalar(record).toStdString();
  // With the line above this proves that a time follows the two modes: "1|1|" alone would mean
  // that the main table has none.
  EXPECT_NE(Scalar(record), QStringLiteral("1|1|"));
  EXPECT_GT(office->Office().JsonRequests().size(), requests) << "the company was updated from the servers";
  EXPECT_TRUE(QString::fromUtf8(ReadFile(log)).contains(QStringLiteral("设置用户的申报模式为[1]")));
  EXPECT_TRUE(Checked(Part(page, "rbNetDeclare")));
}
}  // namespace
