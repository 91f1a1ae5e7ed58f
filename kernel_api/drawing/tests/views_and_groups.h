#pragma once
// A drawing of two pages with elements 1-3, two named views (one on each page) and two groups
// that share element 2.

inline constexpr char kViewsAndGroupsDrawing[] = "OSTREL-GRB\n"
                                                 "version 5\n"
                                                 "next-id 4\n"
                                                 "summary 0\n"
                                                 "layers 0\n"
                                                 "current 0 0 0 \"\"\n"
                                                 "variables 0\n"
                                                 "pages 2\n"
                                                 "page \"Sheet 1\" 297 210 2\n"
                                                 "line 1 0 0 0 0 0 10 10\n"
                                                 "circle 2 0 0 0 50 50 20\n"
                                                 "page \"Sheet 2\" 297 210 1\n"
                                                 "line 3 0 0 0 0 0 5 5\n"
                                                 "views 2\n"
                                                 "view \"Detail\" 0 40 40 60 60\n"
                                                 "view \"Second sheet\" 1 0 0 297 210\n"
                                                 "groups 2\n"
                                                 "group \"Bolts\" 2 2 3\n"
                                                 "group \"Frame\" 1 2\n"
                                                 "end\n";
