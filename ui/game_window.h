// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The game window: target column, play area, score line and the three game commands.
#include "game/game_state.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/word_pile.h"
#include "ui/flow.h"

#include <QWidget>

#include <filesystem>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TForm2;
class TForm4;
namespace ui {
class PlayArea;
}

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // Runs FormCreate. `Form2` and `Form4` are the parameters dialog and the rules window.
    explicit TForm1(QWidget* parent = nullptr);
    void setDialogs(TForm2* form2, TForm4* form4);

    QFrame* Panel1;       // the top band: commands and score line
    QPushButton* Button1; // "Paramètres"
    QPushButton* Button3; // "Nouvelle partie"
    QPushButton* Button2; // "Rappel des règles"
    QLabel* Label12;      // the score line
    QFrame* Panel2;       // the target column
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10;         // the target slots 1 to 10
    ui::PlayArea* Panel3; // the play area, where the words appear
    QLabel* Label11;      // hidden label of the play area
    QTimer* Timer1;       // the word timer

    game::GameState& state() { return state_; }
    game::Random& random() { return random_; }
    const game::WordPile& words() const { return words_; }

    // Event handlers. The first show's sequence goes on once the windows it opens are
    // closed: `done` runs at its end, `failed` instead when a step fails.
    void FormCreate();
    void FormShow(ui::Then done, ui::Failed failed);
    void Timer1Timer();
    void Label11MouseDown(game::WordPile::Index sender, game::MouseButton button);
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // A new game, and its start of play. The set-up goes on once the boxes and the parameters
    // dialog it opens are closed; `done` runs once play has started, `failed` instead when a
    // step fails (the game is then left without play).
    void init(ui::Then done = {}, ui::Failed failed = {});
    void incr();
    // The component named "label" followed by n (any case), or none.
    QWidget* ze_label(int n) const;
    void update_score();

    void setVisible(bool visible) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void alignPanels();
    void setUp(ui::Then done, ui::Failed failed);
    void readParameters(ui::Then next, ui::Failed failed);
    bool loadWordList();
    void removeWordLabels();
    void game_over();
    void right_answer();
    void wrong_answer();

    game::GameState state_;
    game::Random random_;
    game::WordPile words_;
    std::filesystem::path params_file_;
    std::vector<QObject*> owned_; // named controls, in creation order
    TForm2* Form2 = nullptr;
    TForm4* Form4 = nullptr;
    bool shown_before_ = false;
};
