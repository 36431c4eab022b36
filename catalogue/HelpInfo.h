// One help page: a question and its answer, both text ids, shown one after the other by the help screen.
#pragma once

class HelpInfo {
public:
    HelpInfo() = default;
    HelpInfo(int id, int txtQuestionId, int txtAnswerId)
        : id(id), txtQuestionId(txtQuestionId), txtAnswerId(txtAnswerId) {}

    int Id() const { return id; }
    void SetId(int value) { id = value; }
    int TxtQuestionId() const { return txtQuestionId; }
    void SetTxtQuestionId(int value) { txtQuestionId = value; }
    int TxtAnswerId() const { return txtAnswerId; }
    void SetTxtAnswerId(int value) { txtAnswerId = value; }

private:
    int id = 0;
    int txtQuestionId = 0;
    int txtAnswerId = 0;
};
