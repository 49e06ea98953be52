// Windows of the program that have no behaviour yet: each is an empty
// window of its own class and size, created once at start-up like every
// other form. A screen moves to a file of its own when it is built.
#pragma once
#include "frame/tform.h"

class TPodrecznik_Form : public TForm {
  Q_OBJECT
 public:
  explicit TPodrecznik_Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TPodrecznik_Form* Podrecznik_Form;

class TPrezentacje_Form : public TForm {
  Q_OBJECT
 public:
  explicit TPrezentacje_Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TPrezentacje_Form* Prezentacje_Form;

class TSzukaj_Form : public TForm {
  Q_OBJECT
 public:
  explicit TSzukaj_Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TSzukaj_Form* Szukaj_Form;

class TForm3 : public TForm {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(480, 320); }
};
extern TForm3* Form3;

class TForm4 : public TForm {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TForm4* Form4;

class TForm27 : public TForm {
  Q_OBJECT
 public:
  explicit TForm27(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(480, 320); }
};
extern TForm27* Form27;

class TForm8 : public TForm {
  Q_OBJECT
 public:
  explicit TForm8(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(480, 320); }
};
extern TForm8* Form8;

class TCw3Form : public TForm {
  Q_OBJECT
 public:
  explicit TCw3Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TCw3Form* Cw3Form;

class TForm50 : public TForm {
  Q_OBJECT
 public:
  explicit TForm50(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TForm50* Form50;

class TRozumienieForm : public TForm {
  Q_OBJECT
 public:
  explicit TRozumienieForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TRozumienieForm* RozumienieForm;

class TDialogi_Form : public TForm {
  Q_OBJECT
 public:
  explicit TDialogi_Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TDialogi_Form* Dialogi_Form;

class TCW_WpisTabForm : public TForm {
  Q_OBJECT
 public:
  explicit TCW_WpisTabForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TCW_WpisTabForm* CW_WpisTabForm;

class TCW_Wpisywanie1Form : public TForm {
  Q_OBJECT
 public:
  explicit TCW_Wpisywanie1Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TCW_Wpisywanie1Form* CW_Wpisywanie1Form;

class TAlfabetForm : public TForm {
  Q_OBJECT
 public:
  explicit TAlfabetForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TAlfabetForm* AlfabetForm;

class TGramatykaWybor : public TForm {
  Q_OBJECT
 public:
  explicit TGramatykaWybor(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TGramatykaWybor* GramatykaWybor;

class TAlfabet2Form : public TForm {
  Q_OBJECT
 public:
  explicit TAlfabet2Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TAlfabet2Form* Alfabet2Form;

class TAlfabet4Form : public TForm {
  Q_OBJECT
 public:
  explicit TAlfabet4Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TAlfabet4Form* Alfabet4Form;

class TAlfabet3Form : public TForm {
  Q_OBJECT
 public:
  explicit TAlfabet3Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TAlfabet3Form* Alfabet3Form;

class TAlfabet6Form : public TForm {
  Q_OBJECT
 public:
  explicit TAlfabet6Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TAlfabet6Form* Alfabet6Form;

class TAlfabet5Form : public TForm {
  Q_OBJECT
 public:
  explicit TAlfabet5Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TAlfabet5Form* Alfabet5Form;

class TWprow_Dialog_Form : public TForm {
  Q_OBJECT
 public:
  explicit TWprow_Dialog_Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TWprow_Dialog_Form* Wprow_Dialog_Form;

class TWprow_Tekst_Form : public TForm {
  Q_OBJECT
 public:
  explicit TWprow_Tekst_Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TWprow_Tekst_Form* Wprow_Tekst_Form;

class TC_MC_Form : public TForm {
  Q_OBJECT
 public:
  explicit TC_MC_Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TC_MC_Form* C_MC_Form;

class TC_DefForm : public TForm {
  Q_OBJECT
 public:
  explicit TC_DefForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TC_DefForm* C_DefForm;

class TZdaniaForm : public TForm {
  Q_OBJECT
 public:
  explicit TZdaniaForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TZdaniaForm* ZdaniaForm;

class TKlawiszeForm : public TForm {
  Q_OBJECT
 public:
  explicit TKlawiszeForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TKlawiszeForm* KlawiszeForm;

class TWstepneForm : public TForm {
  Q_OBJECT
 public:
  explicit TWstepneForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TWstepneForm* WstepneForm;

class TWavWievForm : public TForm {
  Q_OBJECT
 public:
  explicit TWavWievForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TWavWievForm* WavWievForm;

class TZdania_13Form : public TForm {
  Q_OBJECT
 public:
  explicit TZdania_13Form(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};
extern TZdania_13Form* Zdania_13Form;

class TGramSmallForm : public TForm {
  Q_OBJECT
 public:
  explicit TGramSmallForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(480, 320); }
};
extern TGramSmallForm* GramSmallForm;

