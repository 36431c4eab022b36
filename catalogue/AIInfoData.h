// The computer opponents of every level: 63 inner arrays of seven, indexed by level id (career levels 0..53
// in chapter order, then the nine exams as 54..62), slot order within. Built once from the compiled rows.
#pragma once

#include <span>

#include "catalogue/AIInfo.h"

// The opponents form one flat run of rows, and a row's id doubles as its position in it. For the
// career the id is ((chapter - 1) * 6 + level - 1) * 7 + slot - 1, so AI_23_4 is (6 + 2) * 7 + 3 =
// 59. For exam n it is (53 + n) * 7 + slot - 1, so AI_L2_1 is 55 * 7 = 385. The spans handed out
// have writable elements and view the shared table, so a change made through one shows up for
// later readers too.
class AIInfoData {
public:
    // Row ids: AI_<chapter><level>_<slot> for the career, AI_L<exam>_<slot> for the exams.
    // clang-format off
    static constexpr int AI_11_1 = 0; static constexpr int AI_11_2 = 1; static constexpr int AI_11_3 = 2; static constexpr int AI_11_4 = 3; static constexpr int AI_11_5 = 4; static constexpr int AI_11_6 = 5; static constexpr int AI_11_7 = 6;
    // Level id 1, the second level of chapter 1: names count from one and level ids from zero, so
    // the block starts at 1 * 7 = 7.
    static constexpr int AI_12_1 = 7; static constexpr int AI_12_2 = 8; static constexpr int AI_12_3 = 9; static constexpr int AI_12_4 = 10; static constexpr int AI_12_5 = 11; static constexpr int AI_12_6 = 12; static constexpr int AI_12_7 = 13;
    // Level id 2; slot 7 of a block is its start plus 6, here 14 + 6 = 20.
    static constexpr int AI_13_1 = 14; static constexpr int AI_13_2 = 15; static constexpr int AI_13_3 = 16; static constexpr int AI_13_4 = 17; static constexpr int AI_13_5 = 18; static constexpr int AI_13_6 = 19; static constexpr int AI_13_7 = 20;
    // Level id 3, so Inner(3) covers rows 21 to 27.
    static constexpr int AI_14_1 = 21; static constexpr int AI_14_2 = 22; static constexpr int AI_14_3 = 23; static constexpr int AI_14_4 = 24; static constexpr int AI_14_5 = 25; static constexpr int AI_14_6 = 26; static constexpr int AI_14_7 = 27;
    static constexpr int AI_15_1 = 28; static constexpr int AI_15_2 = 29; static constexpr int AI_15_3 = 30; static constexpr int AI_15_4 = 31; static constexpr int AI_15_5 = 32; static constexpr int AI_15_6 = 33; static constexpr int AI_15_7 = 34;
    // Level id 5 closes chapter 1: six levels of seven rows put 42 rows, 0 to 41, ahead of chapter
    // 2.
    static constexpr int AI_16_1 = 35; static constexpr int AI_16_2 = 36; static constexpr int AI_16_3 = 37; static constexpr int AI_16_4 = 38; static constexpr int AI_16_5 = 39; static constexpr int AI_16_6 = 40; static constexpr int AI_16_7 = 41;
    // Chapter 2 opens at level id 6, not 21: the two digits in the name are chapter and level, and
    // 6 * 7 = 42.
    static constexpr int AI_21_1 = 42; static constexpr int AI_21_2 = 43; static constexpr int AI_21_3 = 44; static constexpr int AI_21_4 = 45; static constexpr int AI_21_5 = 46; static constexpr int AI_21_6 = 47; static constexpr int AI_21_7 = 48;
    static constexpr int AI_22_1 = 49; static constexpr int AI_22_2 = 50; static constexpr int AI_22_3 = 51; static constexpr int AI_22_4 = 52; static constexpr int AI_22_5 = 53; static constexpr int AI_22_6 = 54; static constexpr int AI_22_7 = 55;
    // Level id 8. Going back from an id, 59 / 7 = 8 gives the level and 59 % 7 = 3 the zero-based
    // slot, which is AI_23_4.
    static constexpr int AI_23_1 = 56; static constexpr int AI_23_2 = 57; static constexpr int AI_23_3 = 58; static constexpr int AI_23_4 = 59; static constexpr int AI_23_5 = 60; static constexpr int AI_23_6 = 61; static constexpr int AI_23_7 = 62;
    static constexpr int AI_24_1 = 63; static constexpr int AI_24_2 = 64; static constexpr int AI_24_3 = 65; static constexpr int AI_24_4 = 66; static constexpr int AI_24_5 = 67; static constexpr int AI_24_6 = 68; static constexpr int AI_24_7 = 69;
    // Level id 10, from (2 - 1) * 6 + 5 - 1; the block starts at 70.
    static constexpr int AI_25_1 = 70; static constexpr int AI_25_2 = 71; static constexpr int AI_25_3 = 72; static constexpr int AI_25_4 = 73; static constexpr int AI_25_5 = 74; static constexpr int AI_25_6 = 75; static constexpr int AI_25_7 = 76;
    // Level id 11, the last of chapter 2; its final row is 11 * 7 + 6 = 83.
    static constexpr int AI_26_1 = 77; static constexpr int AI_26_2 = 78; static constexpr int AI_26_3 = 79; static constexpr int AI_26_4 = 80; static constexpr int AI_26_5 = 81; static constexpr int AI_26_6 = 82; static constexpr int AI_26_7 = 83;
    // Chapter 3 opens at level id 12. Each chapter takes 6 * 7 = 42 ids, so two chapters lie
    // before it and it starts at 84.
    static constexpr int AI_31_1 = 84; static constexpr int AI_31_2 = 85; static constexpr int AI_31_3 = 86; static constexpr int AI_31_4 = 87; static constexpr int AI_31_5 = 88; static constexpr int AI_31_6 = 89; static constexpr int AI_31_7 = 90;
    static constexpr int AI_32_1 = 91; static constexpr int AI_32_2 = 92; static constexpr int AI_32_3 = 93; static constexpr int AI_32_4 = 94; static constexpr int AI_32_5 = 95; static constexpr int AI_32_6 = 96; static constexpr int AI_32_7 = 97;
    // Level id 14, starting at 14 * 7 = 98; the same slot one level on is always 7 ids further, so
    // AI_34_1 is 105.
    static constexpr int AI_33_1 = 98; static constexpr int AI_33_2 = 99; static constexpr int AI_33_3 = 100; static constexpr int AI_33_4 = 101; static constexpr int AI_33_5 = 102; static constexpr int AI_33_6 = 103; static constexpr int AI_33_7 = 104;
    static constexpr int AI_34_1 = 105; static constexpr int AI_34_2 = 106; static constexpr int AI_34_3 = 107; static constexpr int AI_34_4 = 108; static constexpr int AI_34_5 = 109; static constexpr int AI_34_6 = 110; static constexpr int AI_34_7 = 111;
    static constexpr int AI_35_1 = 112; static constexpr int AI_35_2 = 113; static constexpr int AI_35_3 = 114; static constexpr int AI_35_4 = 115; static constexpr int AI_35_5 = 116; static constexpr int AI_35_6 = 117; static constexpr int AI_35_7 = 118;
    // Level id 17 ends chapter 3 at row 17 * 7 + 6 = 125.
    static constexpr int AI_36_1 = 119; static constexpr int AI_36_2 = 120; static constexpr int AI_36_3 = 121; static constexpr int AI_36_4 = 122; static constexpr int AI_36_5 = 123; static constexpr int AI_36_6 = 124; static constexpr int AI_36_7 = 125;
    // Chapter 4 opens at level id 18, after three chapters of 42 rows: 3 * 42 = 126.
    static constexpr int AI_41_1 = 126; static constexpr int AI_41_2 = 127; static constexpr int AI_41_3 = 128; static constexpr int AI_41_4 = 129; static constexpr int AI_41_5 = 130; static constexpr int AI_41_6 = 131; static constexpr int AI_41_7 = 132;
    static constexpr int AI_42_1 = 133; static constexpr int AI_42_2 = 134; static constexpr int AI_42_3 = 135; static constexpr int AI_42_4 = 136; static constexpr int AI_42_5 = 137; static constexpr int AI_42_6 = 138; static constexpr int AI_42_7 = 139;
    // Level id 20, from 3 * 6 + 2, so Inner(20) covers rows 140 to 146.
    static constexpr int AI_43_1 = 140; static constexpr int AI_43_2 = 141; static constexpr int AI_43_3 = 142; static constexpr int AI_43_4 = 143; static constexpr int AI_43_5 = 144; static constexpr int AI_43_6 = 145; static constexpr int AI_43_7 = 146;
    static constexpr int AI_44_1 = 147; static constexpr int AI_44_2 = 148; static constexpr int AI_44_3 = 149; static constexpr int AI_44_4 = 150; static constexpr int AI_44_5 = 151; static constexpr int AI_44_6 = 152; static constexpr int AI_44_7 = 153;
    static constexpr int AI_45_1 = 154; static constexpr int AI_45_2 = 155; static constexpr int AI_45_3 = 156; static constexpr int AI_45_4 = 157; static constexpr int AI_45_5 = 158; static constexpr int AI_45_6 = 159; static constexpr int AI_45_7 = 160;
    // Level id 23, the end of chapter 4; row 167 is followed directly by chapter 5, with no gap in
    // the ids.
    static constexpr int AI_46_1 = 161; static constexpr int AI_46_2 = 162; static constexpr int AI_46_3 = 163; static constexpr int AI_46_4 = 164; static constexpr int AI_46_5 = 165; static constexpr int AI_46_6 = 166; static constexpr int AI_46_7 = 167;
    // Chapter 5 opens at level id 24: 4 * 42 = 168.
    static constexpr int AI_51_1 = 168; static constexpr int AI_51_2 = 169; static constexpr int AI_51_3 = 170; static constexpr int AI_51_4 = 171; static constexpr int AI_51_5 = 172; static constexpr int AI_51_6 = 173; static constexpr int AI_51_7 = 174;
    static constexpr int AI_52_1 = 175; static constexpr int AI_52_2 = 176; static constexpr int AI_52_3 = 177; static constexpr int AI_52_4 = 178; static constexpr int AI_52_5 = 179; static constexpr int AI_52_6 = 180; static constexpr int AI_52_7 = 181;
    // Level id 26. Row 185 is 26 * 7 + 3, so it is the fourth slot, AI_53_4.
    static constexpr int AI_53_1 = 182; static constexpr int AI_53_2 = 183; static constexpr int AI_53_3 = 184; static constexpr int AI_53_4 = 185; static constexpr int AI_53_5 = 186; static constexpr int AI_53_6 = 187; static constexpr int AI_53_7 = 188;
    static constexpr int AI_54_1 = 189; static constexpr int AI_54_2 = 190; static constexpr int AI_54_3 = 191; static constexpr int AI_54_4 = 192; static constexpr int AI_54_5 = 193; static constexpr int AI_54_6 = 194; static constexpr int AI_54_7 = 195;
    static constexpr int AI_55_1 = 196; static constexpr int AI_55_2 = 197; static constexpr int AI_55_3 = 198; static constexpr int AI_55_4 = 199; static constexpr int AI_55_5 = 200; static constexpr int AI_55_6 = 201; static constexpr int AI_55_7 = 202;
    // Level id 29 ends chapter 5 at row 209; the five chapters so far hold 5 * 42 = 210 rows.
    static constexpr int AI_56_1 = 203; static constexpr int AI_56_2 = 204; static constexpr int AI_56_3 = 205; static constexpr int AI_56_4 = 206; static constexpr int AI_56_5 = 207; static constexpr int AI_56_6 = 208; static constexpr int AI_56_7 = 209;
    // Chapter 6 opens at level id 30: 30 * 7 = 210.
    static constexpr int AI_61_1 = 210; static constexpr int AI_61_2 = 211; static constexpr int AI_61_3 = 212; static constexpr int AI_61_4 = 213; static constexpr int AI_61_5 = 214; static constexpr int AI_61_6 = 215; static constexpr int AI_61_7 = 216;
    static constexpr int AI_62_1 = 217; static constexpr int AI_62_2 = 218; static constexpr int AI_62_3 = 219; static constexpr int AI_62_4 = 220; static constexpr int AI_62_5 = 221; static constexpr int AI_62_6 = 222; static constexpr int AI_62_7 = 223;
    // Level id 32, from 5 * 6 + 2, so its rows run from 224 to 230.
    static constexpr int AI_63_1 = 224; static constexpr int AI_63_2 = 225; static constexpr int AI_63_3 = 226; static constexpr int AI_63_4 = 227; static constexpr int AI_63_5 = 228; static constexpr int AI_63_6 = 229; static constexpr int AI_63_7 = 230;
    static constexpr int AI_64_1 = 231; static constexpr int AI_64_2 = 232; static constexpr int AI_64_3 = 233; static constexpr int AI_64_4 = 234; static constexpr int AI_64_5 = 235; static constexpr int AI_64_6 = 236; static constexpr int AI_64_7 = 237;
    static constexpr int AI_65_1 = 238; static constexpr int AI_65_2 = 239; static constexpr int AI_65_3 = 240; static constexpr int AI_65_4 = 241; static constexpr int AI_65_5 = 242; static constexpr int AI_65_6 = 243; static constexpr int AI_65_7 = 244;
    // Level id 35, the last of chapter 6, ends at 35 * 7 + 6 = 251.
    static constexpr int AI_66_1 = 245; static constexpr int AI_66_2 = 246; static constexpr int AI_66_3 = 247; static constexpr int AI_66_4 = 248; static constexpr int AI_66_5 = 249; static constexpr int AI_66_6 = 250; static constexpr int AI_66_7 = 251;
    // Chapter 7 opens at level id 36: 36 * 7 = 252, the same as 6 * 42.
    static constexpr int AI_71_1 = 252; static constexpr int AI_71_2 = 253; static constexpr int AI_71_3 = 254; static constexpr int AI_71_4 = 255; static constexpr int AI_71_5 = 256; static constexpr int AI_71_6 = 257; static constexpr int AI_71_7 = 258;
    static constexpr int AI_72_1 = 259; static constexpr int AI_72_2 = 260; static constexpr int AI_72_3 = 261; static constexpr int AI_72_4 = 262; static constexpr int AI_72_5 = 263; static constexpr int AI_72_6 = 264; static constexpr int AI_72_7 = 265;
    // Level id 38; the same slot one chapter on is 42 ids further, so AI_73_1 = 266 leads to
    // AI_83_1 = 308.
    static constexpr int AI_73_1 = 266; static constexpr int AI_73_2 = 267; static constexpr int AI_73_3 = 268; static constexpr int AI_73_4 = 269; static constexpr int AI_73_5 = 270; static constexpr int AI_73_6 = 271; static constexpr int AI_73_7 = 272;
    static constexpr int AI_74_1 = 273; static constexpr int AI_74_2 = 274; static constexpr int AI_74_3 = 275; static constexpr int AI_74_4 = 276; static constexpr int AI_74_5 = 277; static constexpr int AI_74_6 = 278; static constexpr int AI_74_7 = 279;
    static constexpr int AI_75_1 = 280; static constexpr int AI_75_2 = 281; static constexpr int AI_75_3 = 282; static constexpr int AI_75_4 = 283; static constexpr int AI_75_5 = 284; static constexpr int AI_75_6 = 285; static constexpr int AI_75_7 = 286;
    // Level id 41, the last of chapter 7, ends at row 293.
    static constexpr int AI_76_1 = 287; static constexpr int AI_76_2 = 288; static constexpr int AI_76_3 = 289; static constexpr int AI_76_4 = 290; static constexpr int AI_76_5 = 291; static constexpr int AI_76_6 = 292; static constexpr int AI_76_7 = 293;
    // Chapter 8 opens at level id 42: 42 * 7 = 294.
    static constexpr int AI_81_1 = 294; static constexpr int AI_81_2 = 295; static constexpr int AI_81_3 = 296; static constexpr int AI_81_4 = 297; static constexpr int AI_81_5 = 298; static constexpr int AI_81_6 = 299; static constexpr int AI_81_7 = 300;
    static constexpr int AI_82_1 = 301; static constexpr int AI_82_2 = 302; static constexpr int AI_82_3 = 303; static constexpr int AI_82_4 = 304; static constexpr int AI_82_5 = 305; static constexpr int AI_82_6 = 306; static constexpr int AI_82_7 = 307;
    static constexpr int AI_83_1 = 308; static constexpr int AI_83_2 = 309; static constexpr int AI_83_3 = 310; static constexpr int AI_83_4 = 311; static constexpr int AI_83_5 = 312; static constexpr int AI_83_6 = 313; static constexpr int AI_83_7 = 314;
    // Level id 45, from 7 * 6 + 3, so Inner(45) starts at row 315.
    static constexpr int AI_84_1 = 315; static constexpr int AI_84_2 = 316; static constexpr int AI_84_3 = 317; static constexpr int AI_84_4 = 318; static constexpr int AI_84_5 = 319; static constexpr int AI_84_6 = 320; static constexpr int AI_84_7 = 321;
    static constexpr int AI_85_1 = 322; static constexpr int AI_85_2 = 323; static constexpr int AI_85_3 = 324; static constexpr int AI_85_4 = 325; static constexpr int AI_85_5 = 326; static constexpr int AI_85_6 = 327; static constexpr int AI_85_7 = 328;
    // Level id 47, the last of chapter 8, ends at 47 * 7 + 6 = 335.
    static constexpr int AI_86_1 = 329; static constexpr int AI_86_2 = 330; static constexpr int AI_86_3 = 331; static constexpr int AI_86_4 = 332; static constexpr int AI_86_5 = 333; static constexpr int AI_86_6 = 334; static constexpr int AI_86_7 = 335;
    // Chapter 9, the last of the career, opens at level id 48: 48 * 7 = 336.
    static constexpr int AI_91_1 = 336; static constexpr int AI_91_2 = 337; static constexpr int AI_91_3 = 338; static constexpr int AI_91_4 = 339; static constexpr int AI_91_5 = 340; static constexpr int AI_91_6 = 341; static constexpr int AI_91_7 = 342;
    static constexpr int AI_92_1 = 343; static constexpr int AI_92_2 = 344; static constexpr int AI_92_3 = 345; static constexpr int AI_92_4 = 346; static constexpr int AI_92_5 = 347; static constexpr int AI_92_6 = 348; static constexpr int AI_92_7 = 349;
    static constexpr int AI_93_1 = 350; static constexpr int AI_93_2 = 351; static constexpr int AI_93_3 = 352; static constexpr int AI_93_4 = 353; static constexpr int AI_93_5 = 354; static constexpr int AI_93_6 = 355; static constexpr int AI_93_7 = 356;
    // Level id 51. Row 363 is 51 * 7 + 6, the seventh slot; row 364 already belongs to level 52.
    static constexpr int AI_94_1 = 357; static constexpr int AI_94_2 = 358; static constexpr int AI_94_3 = 359; static constexpr int AI_94_4 = 360; static constexpr int AI_94_5 = 361; static constexpr int AI_94_6 = 362; static constexpr int AI_94_7 = 363;
    static constexpr int AI_95_1 = 364; static constexpr int AI_95_2 = 365; static constexpr int AI_95_3 = 366; static constexpr int AI_95_4 = 367; static constexpr int AI_95_5 = 368; static constexpr int AI_95_6 = 369; static constexpr int AI_95_7 = 370;
    // Level id 53 is the last career level. The career fills 54 * 7 = 378 rows, 0 to 377, so
    // another career level here would shift every exam id.
    static constexpr int AI_96_1 = 371; static constexpr int AI_96_2 = 372; static constexpr int AI_96_3 = 373; static constexpr int AI_96_4 = 374; static constexpr int AI_96_5 = 375; static constexpr int AI_96_6 = 376; static constexpr int AI_96_7 = 377;
    // The exams follow the career without a gap. Exam 1 is level id 54, so its block starts at 54
    // * 7 = 378; the digit after L counts exams from one.
    static constexpr int AI_L1_1 = 378; static constexpr int AI_L1_2 = 379; static constexpr int AI_L1_3 = 380; static constexpr int AI_L1_4 = 381; static constexpr int AI_L1_5 = 382; static constexpr int AI_L1_6 = 383; static constexpr int AI_L1_7 = 384;
    // Exam 2 is level id 55, the exam number plus 53.
    static constexpr int AI_L2_1 = 385; static constexpr int AI_L2_2 = 386; static constexpr int AI_L2_3 = 387; static constexpr int AI_L2_4 = 388; static constexpr int AI_L2_5 = 389; static constexpr int AI_L2_6 = 390; static constexpr int AI_L2_7 = 391;
    static constexpr int AI_L3_1 = 392; static constexpr int AI_L3_2 = 393; static constexpr int AI_L3_3 = 394; static constexpr int AI_L3_4 = 395; static constexpr int AI_L3_5 = 396; static constexpr int AI_L3_6 = 397; static constexpr int AI_L3_7 = 398;
    // Exam 4 is level id 57; going back, 399 / 7 = 57 and 57 - 53 = 4.
    static constexpr int AI_L4_1 = 399; static constexpr int AI_L4_2 = 400; static constexpr int AI_L4_3 = 401; static constexpr int AI_L4_4 = 402; static constexpr int AI_L4_5 = 403; static constexpr int AI_L4_6 = 404; static constexpr int AI_L4_7 = 405;
    static constexpr int AI_L5_1 = 406; static constexpr int AI_L5_2 = 407; static constexpr int AI_L5_3 = 408; static constexpr int AI_L5_4 = 409; static constexpr int AI_L5_5 = 410; static constexpr int AI_L5_6 = 411; static constexpr int AI_L5_7 = 412;
    // Exam 6 is level id 59, so Inner(59) covers rows 413 to 419.
    static constexpr int AI_L6_1 = 413; static constexpr int AI_L6_2 = 414; static constexpr int AI_L6_3 = 415; static constexpr int AI_L6_4 = 416; static constexpr int AI_L6_5 = 417; static constexpr int AI_L6_6 = 418; static constexpr int AI_L6_7 = 419;
    static constexpr int AI_L7_1 = 420; static constexpr int AI_L7_2 = 421; static constexpr int AI_L7_3 = 422; static constexpr int AI_L7_4 = 423; static constexpr int AI_L7_5 = 424; static constexpr int AI_L7_6 = 425; static constexpr int AI_L7_7 = 426;
    // Exam 8 is level id 61, starting at 61 * 7 = 427.
    static constexpr int AI_L8_1 = 427; static constexpr int AI_L8_2 = 428; static constexpr int AI_L8_3 = 429; static constexpr int AI_L8_4 = 430; static constexpr int AI_L8_5 = 431; static constexpr int AI_L8_6 = 432; static constexpr int AI_L8_7 = 433;
    // Exam 9, level id 62, holds the last rows. Id 440 is the highest in the table, and
    // AIInfoMatch::FIRST_ID takes up the count at 441, so adding rows here would make the two
    // ranges overlap.
    static constexpr int AI_L9_1 = 434; static constexpr int AI_L9_2 = 435; static constexpr int AI_L9_3 = 436; static constexpr int AI_L9_4 = 437; static constexpr int AI_L9_5 = 438; static constexpr int AI_L9_6 = 439; static constexpr int AI_L9_7 = 440;
    // clang-format on
    static constexpr int _ID_MAX = 441;
    // 9 chapters of 6 levels plus 9 exams: 54 + 9 = 63. Inner() answers an empty span from this
    // index on, and LEVEL_COUNT * SLOT_COUNT has to equal _ID_MAX: 63 * 7 = 441.
    static constexpr int LEVEL_COUNT = 63;
    // The stride between levels as well as the length of each inner array: Inner() multiplies the
    // level id by it, so each level needs exactly seven rows, or the later levels would read their
    // neighbours' opponents.
    static constexpr int SLOT_COUNT = 7;

    // All rows in id order.
    static std::span<AIInfo> datas();
    // Inner array `index` (0..62), or empty outside the table.
    static std::span<AIInfo> Inner(int index);
};
