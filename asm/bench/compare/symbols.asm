	.title	Symbol heavy
	.globl g0
sym000:	.word	sym003, 1$
1$:	ldx	#Sym0
Sym0 = 0
	.area	A0
g0 == .
sym001:	.word	sym010, 1$
1$:	ldx	#Sym11
Sym1 = 123
sym002:	.word	sym017, 1$
1$:	ldx	#Sym22
Sym2 = 246
sym003:	.word	sym024, 1$
1$:	ldx	#Sym33
Sym3 = 369
sym004:	.word	sym031, 1$
1$:	ldx	#Sym44
Sym4 = 492
sym005:	.word	sym038, 1$
1$:	ldx	#Sym55
Sym5 = 615
sym006:	.word	sym045, 1$
1$:	ldx	#Sym66
Sym6 = 738
sym007:	.word	sym052, 1$
1$:	ldx	#Sym77
Sym7 = 861
sym008:	.word	sym059, 1$
1$:	ldx	#Sym88
Sym8 = 984
sym009:	.word	sym066, 1$
1$:	ldx	#Sym99
Sym9 = 1107
sym010:	.word	sym073, 1$
1$:	ldx	#Sym110
Sym10 = 1230
sym011:	.word	sym080, 1$
1$:	ldx	#Sym121
Sym11 = 1353
sym012:	.word	sym087, 1$
1$:	ldx	#Sym132
Sym12 = 1476
sym013:	.word	sym094, 1$
1$:	ldx	#Sym143
Sym13 = 1599
sym014:	.word	sym101, 1$
1$:	ldx	#Sym154
Sym14 = 1722
sym015:	.word	sym108, 1$
1$:	ldx	#Sym165
Sym15 = 1845
sym016:	.word	sym115, 1$
1$:	ldx	#Sym176
Sym16 = 1968
sym017:	.word	sym122, 1$
1$:	ldx	#Sym187
Sym17 = 2091
sym018:	.word	sym129, 1$
1$:	ldx	#Sym198
Sym18 = 2214
sym019:	.word	sym136, 1$
1$:	ldx	#Sym209
Sym19 = 2337
sym020:	.word	sym143, 1$
1$:	ldx	#Sym220
Sym20 = 2460
sym021:	.word	sym150, 1$
1$:	ldx	#Sym231
Sym21 = 2583
sym022:	.word	sym157, 1$
1$:	ldx	#Sym242
Sym22 = 2706
sym023:	.word	sym164, 1$
1$:	ldx	#Sym253
Sym23 = 2829
sym024:	.word	sym171, 1$
1$:	ldx	#Sym264
Sym24 = 2952
sym025:	.word	sym178, 1$
1$:	ldx	#Sym275
Sym25 = 3075
sym026:	.word	sym185, 1$
1$:	ldx	#Sym286
Sym26 = 3198
sym027:	.word	sym192, 1$
1$:	ldx	#Sym297
Sym27 = 3321
sym028:	.word	sym199, 1$
1$:	ldx	#Sym308
Sym28 = 3444
sym029:	.word	sym206, 1$
1$:	ldx	#Sym319
Sym29 = 3567
sym030:	.word	sym213, 1$
1$:	ldx	#Sym330
Sym30 = 3690
sym031:	.word	sym220, 1$
1$:	ldx	#Sym341
Sym31 = 3813
sym032:	.word	sym227, 1$
1$:	ldx	#Sym352
Sym32 = 3936
sym033:	.word	sym234, 1$
1$:	ldx	#Sym363
Sym33 = 4059
sym034:	.word	sym241, 1$
1$:	ldx	#Sym374
Sym34 = 4182
sym035:	.word	sym248, 1$
1$:	ldx	#Sym385
Sym35 = 4305
sym036:	.word	sym255, 1$
1$:	ldx	#Sym396
Sym36 = 4428
sym037:	.word	sym262, 1$
1$:	ldx	#Sym7
Sym37 = 4551
sym038:	.word	sym269, 1$
1$:	ldx	#Sym18
Sym38 = 4674
sym039:	.word	sym276, 1$
1$:	ldx	#Sym29
Sym39 = 4797
sym040:	.word	sym283, 1$
1$:	ldx	#Sym40
Sym40 = 4920
sym041:	.word	sym290, 1$
1$:	ldx	#Sym51
Sym41 = 5043
sym042:	.word	sym297, 1$
1$:	ldx	#Sym62
Sym42 = 5166
sym043:	.word	sym304, 1$
1$:	ldx	#Sym73
Sym43 = 5289
sym044:	.word	sym311, 1$
1$:	ldx	#Sym84
Sym44 = 5412
sym045:	.word	sym318, 1$
1$:	ldx	#Sym95
Sym45 = 5535
sym046:	.word	sym325, 1$
1$:	ldx	#Sym106
Sym46 = 5658
sym047:	.word	sym332, 1$
1$:	ldx	#Sym117
Sym47 = 5781
sym048:	.word	sym339, 1$
1$:	ldx	#Sym128
Sym48 = 5904
sym049:	.word	sym346, 1$
1$:	ldx	#Sym139
Sym49 = 6027
sym050:	.word	sym353, 1$
1$:	ldx	#Sym150
Sym50 = 6150
	.area	A50
g50 == .
sym051:	.word	sym360, 1$
1$:	ldx	#Sym161
Sym51 = 6273
sym052:	.word	sym367, 1$
1$:	ldx	#Sym172
Sym52 = 6396
sym053:	.word	sym374, 1$
1$:	ldx	#Sym183
Sym53 = 6519
sym054:	.word	sym381, 1$
1$:	ldx	#Sym194
Sym54 = 6642
sym055:	.word	sym388, 1$
1$:	ldx	#Sym205
Sym55 = 6765
sym056:	.word	sym395, 1$
1$:	ldx	#Sym216
Sym56 = 6888
sym057:	.word	sym002, 1$
1$:	ldx	#Sym227
Sym57 = 7011
sym058:	.word	sym009, 1$
1$:	ldx	#Sym238
Sym58 = 7134
sym059:	.word	sym016, 1$
1$:	ldx	#Sym249
Sym59 = 7257
sym060:	.word	sym023, 1$
1$:	ldx	#Sym260
Sym60 = 7380
sym061:	.word	sym030, 1$
1$:	ldx	#Sym271
Sym61 = 7503
sym062:	.word	sym037, 1$
1$:	ldx	#Sym282
Sym62 = 7626
sym063:	.word	sym044, 1$
1$:	ldx	#Sym293
Sym63 = 7749
sym064:	.word	sym051, 1$
1$:	ldx	#Sym304
Sym64 = 7872
sym065:	.word	sym058, 1$
1$:	ldx	#Sym315
Sym65 = 7995
sym066:	.word	sym065, 1$
1$:	ldx	#Sym326
Sym66 = 8118
sym067:	.word	sym072, 1$
1$:	ldx	#Sym337
Sym67 = 8241
sym068:	.word	sym079, 1$
1$:	ldx	#Sym348
Sym68 = 8364
sym069:	.word	sym086, 1$
1$:	ldx	#Sym359
Sym69 = 8487
sym070:	.word	sym093, 1$
1$:	ldx	#Sym370
Sym70 = 8610
sym071:	.word	sym100, 1$
1$:	ldx	#Sym381
Sym71 = 8733
sym072:	.word	sym107, 1$
1$:	ldx	#Sym392
Sym72 = 8856
sym073:	.word	sym114, 1$
1$:	ldx	#Sym3
Sym73 = 8979
sym074:	.word	sym121, 1$
1$:	ldx	#Sym14
Sym74 = 9102
sym075:	.word	sym128, 1$
1$:	ldx	#Sym25
Sym75 = 9225
sym076:	.word	sym135, 1$
1$:	ldx	#Sym36
Sym76 = 9348
sym077:	.word	sym142, 1$
1$:	ldx	#Sym47
Sym77 = 9471
sym078:	.word	sym149, 1$
1$:	ldx	#Sym58
Sym78 = 9594
sym079:	.word	sym156, 1$
1$:	ldx	#Sym69
Sym79 = 9717
sym080:	.word	sym163, 1$
1$:	ldx	#Sym80
Sym80 = 9840
sym081:	.word	sym170, 1$
1$:	ldx	#Sym91
Sym81 = 9963
sym082:	.word	sym177, 1$
1$:	ldx	#Sym102
Sym82 = 10086
sym083:	.word	sym184, 1$
1$:	ldx	#Sym113
Sym83 = 10209
sym084:	.word	sym191, 1$
1$:	ldx	#Sym124
Sym84 = 10332
sym085:	.word	sym198, 1$
1$:	ldx	#Sym135
Sym85 = 10455
sym086:	.word	sym205, 1$
1$:	ldx	#Sym146
Sym86 = 10578
sym087:	.word	sym212, 1$
1$:	ldx	#Sym157
Sym87 = 10701
sym088:	.word	sym219, 1$
1$:	ldx	#Sym168
Sym88 = 10824
sym089:	.word	sym226, 1$
1$:	ldx	#Sym179
Sym89 = 10947
sym090:	.word	sym233, 1$
1$:	ldx	#Sym190
Sym90 = 11070
sym091:	.word	sym240, 1$
1$:	ldx	#Sym201
Sym91 = 11193
sym092:	.word	sym247, 1$
1$:	ldx	#Sym212
Sym92 = 11316
sym093:	.word	sym254, 1$
1$:	ldx	#Sym223
Sym93 = 11439
sym094:	.word	sym261, 1$
1$:	ldx	#Sym234
Sym94 = 11562
sym095:	.word	sym268, 1$
1$:	ldx	#Sym245
Sym95 = 11685
sym096:	.word	sym275, 1$
1$:	ldx	#Sym256
Sym96 = 11808
sym097:	.word	sym282, 1$
1$:	ldx	#Sym267
Sym97 = 11931
sym098:	.word	sym289, 1$
1$:	ldx	#Sym278
Sym98 = 12054
sym099:	.word	sym296, 1$
1$:	ldx	#Sym289
Sym99 = 12177
sym100:	.word	sym303, 1$
1$:	ldx	#Sym300
Sym100 = 12300
	.area	A100
g100 == .
sym101:	.word	sym310, 1$
1$:	ldx	#Sym311
Sym101 = 12423
sym102:	.word	sym317, 1$
1$:	ldx	#Sym322
Sym102 = 12546
sym103:	.word	sym324, 1$
1$:	ldx	#Sym333
Sym103 = 12669
sym104:	.word	sym331, 1$
1$:	ldx	#Sym344
Sym104 = 12792
sym105:	.word	sym338, 1$
1$:	ldx	#Sym355
Sym105 = 12915
sym106:	.word	sym345, 1$
1$:	ldx	#Sym366
Sym106 = 13038
sym107:	.word	sym352, 1$
1$:	ldx	#Sym377
Sym107 = 13161
sym108:	.word	sym359, 1$
1$:	ldx	#Sym388
Sym108 = 13284
sym109:	.word	sym366, 1$
1$:	ldx	#Sym399
Sym109 = 13407
sym110:	.word	sym373, 1$
1$:	ldx	#Sym10
Sym110 = 13530
sym111:	.word	sym380, 1$
1$:	ldx	#Sym21
Sym111 = 13653
sym112:	.word	sym387, 1$
1$:	ldx	#Sym32
Sym112 = 13776
sym113:	.word	sym394, 1$
1$:	ldx	#Sym43
Sym113 = 13899
sym114:	.word	sym001, 1$
1$:	ldx	#Sym54
Sym114 = 14022
sym115:	.word	sym008, 1$
1$:	ldx	#Sym65
Sym115 = 14145
sym116:	.word	sym015, 1$
1$:	ldx	#Sym76
Sym116 = 14268
sym117:	.word	sym022, 1$
1$:	ldx	#Sym87
Sym117 = 14391
sym118:	.word	sym029, 1$
1$:	ldx	#Sym98
Sym118 = 14514
sym119:	.word	sym036, 1$
1$:	ldx	#Sym109
Sym119 = 14637
sym120:	.word	sym043, 1$
1$:	ldx	#Sym120
Sym120 = 14760
sym121:	.word	sym050, 1$
1$:	ldx	#Sym131
Sym121 = 14883
sym122:	.word	sym057, 1$
1$:	ldx	#Sym142
Sym122 = 15006
sym123:	.word	sym064, 1$
1$:	ldx	#Sym153
Sym123 = 15129
sym124:	.word	sym071, 1$
1$:	ldx	#Sym164
Sym124 = 15252
sym125:	.word	sym078, 1$
1$:	ldx	#Sym175
Sym125 = 15375
sym126:	.word	sym085, 1$
1$:	ldx	#Sym186
Sym126 = 15498
sym127:	.word	sym092, 1$
1$:	ldx	#Sym197
Sym127 = 15621
sym128:	.word	sym099, 1$
1$:	ldx	#Sym208
Sym128 = 15744
sym129:	.word	sym106, 1$
1$:	ldx	#Sym219
Sym129 = 15867
sym130:	.word	sym113, 1$
1$:	ldx	#Sym230
Sym130 = 15990
sym131:	.word	sym120, 1$
1$:	ldx	#Sym241
Sym131 = 16113
sym132:	.word	sym127, 1$
1$:	ldx	#Sym252
Sym132 = 16236
sym133:	.word	sym134, 1$
1$:	ldx	#Sym263
Sym133 = 16359
sym134:	.word	sym141, 1$
1$:	ldx	#Sym274
Sym134 = 16482
sym135:	.word	sym148, 1$
1$:	ldx	#Sym285
Sym135 = 16605
sym136:	.word	sym155, 1$
1$:	ldx	#Sym296
Sym136 = 16728
sym137:	.word	sym162, 1$
1$:	ldx	#Sym307
Sym137 = 16851
sym138:	.word	sym169, 1$
1$:	ldx	#Sym318
Sym138 = 16974
sym139:	.word	sym176, 1$
1$:	ldx	#Sym329
Sym139 = 17097
sym140:	.word	sym183, 1$
1$:	ldx	#Sym340
Sym140 = 17220
sym141:	.word	sym190, 1$
1$:	ldx	#Sym351
Sym141 = 17343
sym142:	.word	sym197, 1$
1$:	ldx	#Sym362
Sym142 = 17466
sym143:	.word	sym204, 1$
1$:	ldx	#Sym373
Sym143 = 17589
sym144:	.word	sym211, 1$
1$:	ldx	#Sym384
Sym144 = 17712
sym145:	.word	sym218, 1$
1$:	ldx	#Sym395
Sym145 = 17835
sym146:	.word	sym225, 1$
1$:	ldx	#Sym6
Sym146 = 17958
sym147:	.word	sym232, 1$
1$:	ldx	#Sym17
Sym147 = 18081
sym148:	.word	sym239, 1$
1$:	ldx	#Sym28
Sym148 = 18204
sym149:	.word	sym246, 1$
1$:	ldx	#Sym39
Sym149 = 18327
sym150:	.word	sym253, 1$
1$:	ldx	#Sym50
Sym150 = 18450
	.area	A150
g150 == .
sym151:	.word	sym260, 1$
1$:	ldx	#Sym61
Sym151 = 18573
sym152:	.word	sym267, 1$
1$:	ldx	#Sym72
Sym152 = 18696
sym153:	.word	sym274, 1$
1$:	ldx	#Sym83
Sym153 = 18819
sym154:	.word	sym281, 1$
1$:	ldx	#Sym94
Sym154 = 18942
sym155:	.word	sym288, 1$
1$:	ldx	#Sym105
Sym155 = 19065
sym156:	.word	sym295, 1$
1$:	ldx	#Sym116
Sym156 = 19188
sym157:	.word	sym302, 1$
1$:	ldx	#Sym127
Sym157 = 19311
sym158:	.word	sym309, 1$
1$:	ldx	#Sym138
Sym158 = 19434
sym159:	.word	sym316, 1$
1$:	ldx	#Sym149
Sym159 = 19557
sym160:	.word	sym323, 1$
1$:	ldx	#Sym160
Sym160 = 19680
sym161:	.word	sym330, 1$
1$:	ldx	#Sym171
Sym161 = 19803
sym162:	.word	sym337, 1$
1$:	ldx	#Sym182
Sym162 = 19926
sym163:	.word	sym344, 1$
1$:	ldx	#Sym193
Sym163 = 20049
sym164:	.word	sym351, 1$
1$:	ldx	#Sym204
Sym164 = 20172
sym165:	.word	sym358, 1$
1$:	ldx	#Sym215
Sym165 = 20295
sym166:	.word	sym365, 1$
1$:	ldx	#Sym226
Sym166 = 20418
sym167:	.word	sym372, 1$
1$:	ldx	#Sym237
Sym167 = 20541
sym168:	.word	sym379, 1$
1$:	ldx	#Sym248
Sym168 = 20664
sym169:	.word	sym386, 1$
1$:	ldx	#Sym259
Sym169 = 20787
sym170:	.word	sym393, 1$
1$:	ldx	#Sym270
Sym170 = 20910
sym171:	.word	sym000, 1$
1$:	ldx	#Sym281
Sym171 = 21033
sym172:	.word	sym007, 1$
1$:	ldx	#Sym292
Sym172 = 21156
sym173:	.word	sym014, 1$
1$:	ldx	#Sym303
Sym173 = 21279
sym174:	.word	sym021, 1$
1$:	ldx	#Sym314
Sym174 = 21402
sym175:	.word	sym028, 1$
1$:	ldx	#Sym325
Sym175 = 21525
sym176:	.word	sym035, 1$
1$:	ldx	#Sym336
Sym176 = 21648
sym177:	.word	sym042, 1$
1$:	ldx	#Sym347
Sym177 = 21771
sym178:	.word	sym049, 1$
1$:	ldx	#Sym358
Sym178 = 21894
sym179:	.word	sym056, 1$
1$:	ldx	#Sym369
Sym179 = 22017
sym180:	.word	sym063, 1$
1$:	ldx	#Sym380
Sym180 = 22140
sym181:	.word	sym070, 1$
1$:	ldx	#Sym391
Sym181 = 22263
sym182:	.word	sym077, 1$
1$:	ldx	#Sym2
Sym182 = 22386
sym183:	.word	sym084, 1$
1$:	ldx	#Sym13
Sym183 = 22509
sym184:	.word	sym091, 1$
1$:	ldx	#Sym24
Sym184 = 22632
sym185:	.word	sym098, 1$
1$:	ldx	#Sym35
Sym185 = 22755
sym186:	.word	sym105, 1$
1$:	ldx	#Sym46
Sym186 = 22878
sym187:	.word	sym112, 1$
1$:	ldx	#Sym57
Sym187 = 23001
sym188:	.word	sym119, 1$
1$:	ldx	#Sym68
Sym188 = 23124
sym189:	.word	sym126, 1$
1$:	ldx	#Sym79
Sym189 = 23247
sym190:	.word	sym133, 1$
1$:	ldx	#Sym90
Sym190 = 23370
sym191:	.word	sym140, 1$
1$:	ldx	#Sym101
Sym191 = 23493
sym192:	.word	sym147, 1$
1$:	ldx	#Sym112
Sym192 = 23616
sym193:	.word	sym154, 1$
1$:	ldx	#Sym123
Sym193 = 23739
sym194:	.word	sym161, 1$
1$:	ldx	#Sym134
Sym194 = 23862
sym195:	.word	sym168, 1$
1$:	ldx	#Sym145
Sym195 = 23985
sym196:	.word	sym175, 1$
1$:	ldx	#Sym156
Sym196 = 24108
sym197:	.word	sym182, 1$
1$:	ldx	#Sym167
Sym197 = 24231
sym198:	.word	sym189, 1$
1$:	ldx	#Sym178
Sym198 = 24354
sym199:	.word	sym196, 1$
1$:	ldx	#Sym189
Sym199 = 24477
sym200:	.word	sym203, 1$
1$:	ldx	#Sym200
Sym200 = 24600
	.area	A200
g200 == .
sym201:	.word	sym210, 1$
1$:	ldx	#Sym211
Sym201 = 24723
sym202:	.word	sym217, 1$
1$:	ldx	#Sym222
Sym202 = 24846
sym203:	.word	sym224, 1$
1$:	ldx	#Sym233
Sym203 = 24969
sym204:	.word	sym231, 1$
1$:	ldx	#Sym244
Sym204 = 25092
sym205:	.word	sym238, 1$
1$:	ldx	#Sym255
Sym205 = 25215
sym206:	.word	sym245, 1$
1$:	ldx	#Sym266
Sym206 = 25338
sym207:	.word	sym252, 1$
1$:	ldx	#Sym277
Sym207 = 25461
sym208:	.word	sym259, 1$
1$:	ldx	#Sym288
Sym208 = 25584
sym209:	.word	sym266, 1$
1$:	ldx	#Sym299
Sym209 = 25707
sym210:	.word	sym273, 1$
1$:	ldx	#Sym310
Sym210 = 25830
sym211:	.word	sym280, 1$
1$:	ldx	#Sym321
Sym211 = 25953
sym212:	.word	sym287, 1$
1$:	ldx	#Sym332
Sym212 = 26076
sym213:	.word	sym294, 1$
1$:	ldx	#Sym343
Sym213 = 26199
sym214:	.word	sym301, 1$
1$:	ldx	#Sym354
Sym214 = 26322
sym215:	.word	sym308, 1$
1$:	ldx	#Sym365
Sym215 = 26445
sym216:	.word	sym315, 1$
1$:	ldx	#Sym376
Sym216 = 26568
sym217:	.word	sym322, 1$
1$:	ldx	#Sym387
Sym217 = 26691
sym218:	.word	sym329, 1$
1$:	ldx	#Sym398
Sym218 = 26814
sym219:	.word	sym336, 1$
1$:	ldx	#Sym9
Sym219 = 26937
sym220:	.word	sym343, 1$
1$:	ldx	#Sym20
Sym220 = 27060
sym221:	.word	sym350, 1$
1$:	ldx	#Sym31
Sym221 = 27183
sym222:	.word	sym357, 1$
1$:	ldx	#Sym42
Sym222 = 27306
sym223:	.word	sym364, 1$
1$:	ldx	#Sym53
Sym223 = 27429
sym224:	.word	sym371, 1$
1$:	ldx	#Sym64
Sym224 = 27552
sym225:	.word	sym378, 1$
1$:	ldx	#Sym75
Sym225 = 27675
sym226:	.word	sym385, 1$
1$:	ldx	#Sym86
Sym226 = 27798
sym227:	.word	sym392, 1$
1$:	ldx	#Sym97
Sym227 = 27921
sym228:	.word	sym399, 1$
1$:	ldx	#Sym108
Sym228 = 28044
sym229:	.word	sym006, 1$
1$:	ldx	#Sym119
Sym229 = 28167
sym230:	.word	sym013, 1$
1$:	ldx	#Sym130
Sym230 = 28290
sym231:	.word	sym020, 1$
1$:	ldx	#Sym141
Sym231 = 28413
sym232:	.word	sym027, 1$
1$:	ldx	#Sym152
Sym232 = 28536
sym233:	.word	sym034, 1$
1$:	ldx	#Sym163
Sym233 = 28659
sym234:	.word	sym041, 1$
1$:	ldx	#Sym174
Sym234 = 28782
sym235:	.word	sym048, 1$
1$:	ldx	#Sym185
Sym235 = 28905
sym236:	.word	sym055, 1$
1$:	ldx	#Sym196
Sym236 = 29028
sym237:	.word	sym062, 1$
1$:	ldx	#Sym207
Sym237 = 29151
sym238:	.word	sym069, 1$
1$:	ldx	#Sym218
Sym238 = 29274
sym239:	.word	sym076, 1$
1$:	ldx	#Sym229
Sym239 = 29397
sym240:	.word	sym083, 1$
1$:	ldx	#Sym240
Sym240 = 29520
sym241:	.word	sym090, 1$
1$:	ldx	#Sym251
Sym241 = 29643
sym242:	.word	sym097, 1$
1$:	ldx	#Sym262
Sym242 = 29766
sym243:	.word	sym104, 1$
1$:	ldx	#Sym273
Sym243 = 29889
sym244:	.word	sym111, 1$
1$:	ldx	#Sym284
Sym244 = 30012
sym245:	.word	sym118, 1$
1$:	ldx	#Sym295
Sym245 = 30135
sym246:	.word	sym125, 1$
1$:	ldx	#Sym306
Sym246 = 30258
sym247:	.word	sym132, 1$
1$:	ldx	#Sym317
Sym247 = 30381
sym248:	.word	sym139, 1$
1$:	ldx	#Sym328
Sym248 = 30504
sym249:	.word	sym146, 1$
1$:	ldx	#Sym339
Sym249 = 30627
sym250:	.word	sym153, 1$
1$:	ldx	#Sym350
Sym250 = 30750
	.area	A250
g250 == .
sym251:	.word	sym160, 1$
1$:	ldx	#Sym361
Sym251 = 30873
sym252:	.word	sym167, 1$
1$:	ldx	#Sym372
Sym252 = 30996
sym253:	.word	sym174, 1$
1$:	ldx	#Sym383
Sym253 = 31119
sym254:	.word	sym181, 1$
1$:	ldx	#Sym394
Sym254 = 31242
sym255:	.word	sym188, 1$
1$:	ldx	#Sym5
Sym255 = 31365
sym256:	.word	sym195, 1$
1$:	ldx	#Sym16
Sym256 = 31488
sym257:	.word	sym202, 1$
1$:	ldx	#Sym27
Sym257 = 31611
sym258:	.word	sym209, 1$
1$:	ldx	#Sym38
Sym258 = 31734
sym259:	.word	sym216, 1$
1$:	ldx	#Sym49
Sym259 = 31857
sym260:	.word	sym223, 1$
1$:	ldx	#Sym60
Sym260 = 31980
sym261:	.word	sym230, 1$
1$:	ldx	#Sym71
Sym261 = 32103
sym262:	.word	sym237, 1$
1$:	ldx	#Sym82
Sym262 = 32226
sym263:	.word	sym244, 1$
1$:	ldx	#Sym93
Sym263 = 32349
sym264:	.word	sym251, 1$
1$:	ldx	#Sym104
Sym264 = 32472
sym265:	.word	sym258, 1$
1$:	ldx	#Sym115
Sym265 = 32595
sym266:	.word	sym265, 1$
1$:	ldx	#Sym126
Sym266 = 32718
sym267:	.word	sym272, 1$
1$:	ldx	#Sym137
Sym267 = 32841
sym268:	.word	sym279, 1$
1$:	ldx	#Sym148
Sym268 = 32964
sym269:	.word	sym286, 1$
1$:	ldx	#Sym159
Sym269 = 33087
sym270:	.word	sym293, 1$
1$:	ldx	#Sym170
Sym270 = 33210
sym271:	.word	sym300, 1$
1$:	ldx	#Sym181
Sym271 = 33333
sym272:	.word	sym307, 1$
1$:	ldx	#Sym192
Sym272 = 33456
sym273:	.word	sym314, 1$
1$:	ldx	#Sym203
Sym273 = 33579
sym274:	.word	sym321, 1$
1$:	ldx	#Sym214
Sym274 = 33702
sym275:	.word	sym328, 1$
1$:	ldx	#Sym225
Sym275 = 33825
sym276:	.word	sym335, 1$
1$:	ldx	#Sym236
Sym276 = 33948
sym277:	.word	sym342, 1$
1$:	ldx	#Sym247
Sym277 = 34071
sym278:	.word	sym349, 1$
1$:	ldx	#Sym258
Sym278 = 34194
sym279:	.word	sym356, 1$
1$:	ldx	#Sym269
Sym279 = 34317
sym280:	.word	sym363, 1$
1$:	ldx	#Sym280
Sym280 = 34440
sym281:	.word	sym370, 1$
1$:	ldx	#Sym291
Sym281 = 34563
sym282:	.word	sym377, 1$
1$:	ldx	#Sym302
Sym282 = 34686
sym283:	.word	sym384, 1$
1$:	ldx	#Sym313
Sym283 = 34809
sym284:	.word	sym391, 1$
1$:	ldx	#Sym324
Sym284 = 34932
sym285:	.word	sym398, 1$
1$:	ldx	#Sym335
Sym285 = 35055
sym286:	.word	sym005, 1$
1$:	ldx	#Sym346
Sym286 = 35178
sym287:	.word	sym012, 1$
1$:	ldx	#Sym357
Sym287 = 35301
sym288:	.word	sym019, 1$
1$:	ldx	#Sym368
Sym288 = 35424
sym289:	.word	sym026, 1$
1$:	ldx	#Sym379
Sym289 = 35547
sym290:	.word	sym033, 1$
1$:	ldx	#Sym390
Sym290 = 35670
sym291:	.word	sym040, 1$
1$:	ldx	#Sym1
Sym291 = 35793
sym292:	.word	sym047, 1$
1$:	ldx	#Sym12
Sym292 = 35916
sym293:	.word	sym054, 1$
1$:	ldx	#Sym23
Sym293 = 36039
sym294:	.word	sym061, 1$
1$:	ldx	#Sym34
Sym294 = 36162
sym295:	.word	sym068, 1$
1$:	ldx	#Sym45
Sym295 = 36285
sym296:	.word	sym075, 1$
1$:	ldx	#Sym56
Sym296 = 36408
sym297:	.word	sym082, 1$
1$:	ldx	#Sym67
Sym297 = 36531
sym298:	.word	sym089, 1$
1$:	ldx	#Sym78
Sym298 = 36654
sym299:	.word	sym096, 1$
1$:	ldx	#Sym89
Sym299 = 36777
sym300:	.word	sym103, 1$
1$:	ldx	#Sym100
Sym300 = 36900
	.area	A300
g300 == .
sym301:	.word	sym110, 1$
1$:	ldx	#Sym111
Sym301 = 37023
sym302:	.word	sym117, 1$
1$:	ldx	#Sym122
Sym302 = 37146
sym303:	.word	sym124, 1$
1$:	ldx	#Sym133
Sym303 = 37269
sym304:	.word	sym131, 1$
1$:	ldx	#Sym144
Sym304 = 37392
sym305:	.word	sym138, 1$
1$:	ldx	#Sym155
Sym305 = 37515
sym306:	.word	sym145, 1$
1$:	ldx	#Sym166
Sym306 = 37638
sym307:	.word	sym152, 1$
1$:	ldx	#Sym177
Sym307 = 37761
sym308:	.word	sym159, 1$
1$:	ldx	#Sym188
Sym308 = 37884
sym309:	.word	sym166, 1$
1$:	ldx	#Sym199
Sym309 = 38007
sym310:	.word	sym173, 1$
1$:	ldx	#Sym210
Sym310 = 38130
sym311:	.word	sym180, 1$
1$:	ldx	#Sym221
Sym311 = 38253
sym312:	.word	sym187, 1$
1$:	ldx	#Sym232
Sym312 = 38376
sym313:	.word	sym194, 1$
1$:	ldx	#Sym243
Sym313 = 38499
sym314:	.word	sym201, 1$
1$:	ldx	#Sym254
Sym314 = 38622
sym315:	.word	sym208, 1$
1$:	ldx	#Sym265
Sym315 = 38745
sym316:	.word	sym215, 1$
1$:	ldx	#Sym276
Sym316 = 38868
sym317:	.word	sym222, 1$
1$:	ldx	#Sym287
Sym317 = 38991
sym318:	.word	sym229, 1$
1$:	ldx	#Sym298
Sym318 = 39114
sym319:	.word	sym236, 1$
1$:	ldx	#Sym309
Sym319 = 39237
sym320:	.word	sym243, 1$
1$:	ldx	#Sym320
Sym320 = 39360
sym321:	.word	sym250, 1$
1$:	ldx	#Sym331
Sym321 = 39483
sym322:	.word	sym257, 1$
1$:	ldx	#Sym342
Sym322 = 39606
sym323:	.word	sym264, 1$
1$:	ldx	#Sym353
Sym323 = 39729
sym324:	.word	sym271, 1$
1$:	ldx	#Sym364
Sym324 = 39852
sym325:	.word	sym278, 1$
1$:	ldx	#Sym375
Sym325 = 39975
sym326:	.word	sym285, 1$
1$:	ldx	#Sym386
Sym326 = 40098
sym327:	.word	sym292, 1$
1$:	ldx	#Sym397
Sym327 = 40221
sym328:	.word	sym299, 1$
1$:	ldx	#Sym8
Sym328 = 40344
sym329:	.word	sym306, 1$
1$:	ldx	#Sym19
Sym329 = 40467
sym330:	.word	sym313, 1$
1$:	ldx	#Sym30
Sym330 = 40590
sym331:	.word	sym320, 1$
1$:	ldx	#Sym41
Sym331 = 40713
sym332:	.word	sym327, 1$
1$:	ldx	#Sym52
Sym332 = 40836
sym333:	.word	sym334, 1$
1$:	ldx	#Sym63
Sym333 = 40959
sym334:	.word	sym341, 1$
1$:	ldx	#Sym74
Sym334 = 41082
sym335:	.word	sym348, 1$
1$:	ldx	#Sym85
Sym335 = 41205
sym336:	.word	sym355, 1$
1$:	ldx	#Sym96
Sym336 = 41328
sym337:	.word	sym362, 1$
1$:	ldx	#Sym107
Sym337 = 41451
sym338:	.word	sym369, 1$
1$:	ldx	#Sym118
Sym338 = 41574
sym339:	.word	sym376, 1$
1$:	ldx	#Sym129
Sym339 = 41697
sym340:	.word	sym383, 1$
1$:	ldx	#Sym140
Sym340 = 41820
sym341:	.word	sym390, 1$
1$:	ldx	#Sym151
Sym341 = 41943
sym342:	.word	sym397, 1$
1$:	ldx	#Sym162
Sym342 = 42066
sym343:	.word	sym004, 1$
1$:	ldx	#Sym173
Sym343 = 42189
sym344:	.word	sym011, 1$
1$:	ldx	#Sym184
Sym344 = 42312
sym345:	.word	sym018, 1$
1$:	ldx	#Sym195
Sym345 = 42435
sym346:	.word	sym025, 1$
1$:	ldx	#Sym206
Sym346 = 42558
sym347:	.word	sym032, 1$
1$:	ldx	#Sym217
Sym347 = 42681
sym348:	.word	sym039, 1$
1$:	ldx	#Sym228
Sym348 = 42804
sym349:	.word	sym046, 1$
1$:	ldx	#Sym239
Sym349 = 42927
sym350:	.word	sym053, 1$
1$:	ldx	#Sym250
Sym350 = 43050
	.area	A350
g350 == .
sym351:	.word	sym060, 1$
1$:	ldx	#Sym261
Sym351 = 43173
sym352:	.word	sym067, 1$
1$:	ldx	#Sym272
Sym352 = 43296
sym353:	.word	sym074, 1$
1$:	ldx	#Sym283
Sym353 = 43419
sym354:	.word	sym081, 1$
1$:	ldx	#Sym294
Sym354 = 43542
sym355:	.word	sym088, 1$
1$:	ldx	#Sym305
Sym355 = 43665
sym356:	.word	sym095, 1$
1$:	ldx	#Sym316
Sym356 = 43788
sym357:	.word	sym102, 1$
1$:	ldx	#Sym327
Sym357 = 43911
sym358:	.word	sym109, 1$
1$:	ldx	#Sym338
Sym358 = 44034
sym359:	.word	sym116, 1$
1$:	ldx	#Sym349
Sym359 = 44157
sym360:	.word	sym123, 1$
1$:	ldx	#Sym360
Sym360 = 44280
sym361:	.word	sym130, 1$
1$:	ldx	#Sym371
Sym361 = 44403
sym362:	.word	sym137, 1$
1$:	ldx	#Sym382
Sym362 = 44526
sym363:	.word	sym144, 1$
1$:	ldx	#Sym393
Sym363 = 44649
sym364:	.word	sym151, 1$
1$:	ldx	#Sym4
Sym364 = 44772
sym365:	.word	sym158, 1$
1$:	ldx	#Sym15
Sym365 = 44895
sym366:	.word	sym165, 1$
1$:	ldx	#Sym26
Sym366 = 45018
sym367:	.word	sym172, 1$
1$:	ldx	#Sym37
Sym367 = 45141
sym368:	.word	sym179, 1$
1$:	ldx	#Sym48
Sym368 = 45264
sym369:	.word	sym186, 1$
1$:	ldx	#Sym59
Sym369 = 45387
sym370:	.word	sym193, 1$
1$:	ldx	#Sym70
Sym370 = 45510
sym371:	.word	sym200, 1$
1$:	ldx	#Sym81
Sym371 = 45633
sym372:	.word	sym207, 1$
1$:	ldx	#Sym92
Sym372 = 45756
sym373:	.word	sym214, 1$
1$:	ldx	#Sym103
Sym373 = 45879
sym374:	.word	sym221, 1$
1$:	ldx	#Sym114
Sym374 = 46002
sym375:	.word	sym228, 1$
1$:	ldx	#Sym125
Sym375 = 46125
sym376:	.word	sym235, 1$
1$:	ldx	#Sym136
Sym376 = 46248
sym377:	.word	sym242, 1$
1$:	ldx	#Sym147
Sym377 = 46371
sym378:	.word	sym249, 1$
1$:	ldx	#Sym158
Sym378 = 46494
sym379:	.word	sym256, 1$
1$:	ldx	#Sym169
Sym379 = 46617
sym380:	.word	sym263, 1$
1$:	ldx	#Sym180
Sym380 = 46740
sym381:	.word	sym270, 1$
1$:	ldx	#Sym191
Sym381 = 46863
sym382:	.word	sym277, 1$
1$:	ldx	#Sym202
Sym382 = 46986
sym383:	.word	sym284, 1$
1$:	ldx	#Sym213
Sym383 = 47109
sym384:	.word	sym291, 1$
1$:	ldx	#Sym224
Sym384 = 47232
sym385:	.word	sym298, 1$
1$:	ldx	#Sym235
Sym385 = 47355
sym386:	.word	sym305, 1$
1$:	ldx	#Sym246
Sym386 = 47478
sym387:	.word	sym312, 1$
1$:	ldx	#Sym257
Sym387 = 47601
sym388:	.word	sym319, 1$
1$:	ldx	#Sym268
Sym388 = 47724
sym389:	.word	sym326, 1$
1$:	ldx	#Sym279
Sym389 = 47847
sym390:	.word	sym333, 1$
1$:	ldx	#Sym290
Sym390 = 47970
sym391:	.word	sym340, 1$
1$:	ldx	#Sym301
Sym391 = 48093
sym392:	.word	sym347, 1$
1$:	ldx	#Sym312
Sym392 = 48216
sym393:	.word	sym354, 1$
1$:	ldx	#Sym323
Sym393 = 48339
sym394:	.word	sym361, 1$
1$:	ldx	#Sym334
Sym394 = 48462
sym395:	.word	sym368, 1$
1$:	ldx	#Sym345
Sym395 = 48585
sym396:	.word	sym375, 1$
1$:	ldx	#Sym356
Sym396 = 48708
sym397:	.word	sym382, 1$
1$:	ldx	#Sym367
Sym397 = 48831
sym398:	.word	sym389, 1$
1$:	ldx	#Sym378
Sym398 = 48954
sym399:	.word	sym396, 1$
1$:	ldx	#Sym389
Sym399 = 49077
	.globl	gx0, gx1, gx2, gx3, gx4, gx5, gx6, gx7, gx8, gx9, gx10, gx11, gx12, gx13, gx14, gx15, gx16, gx17, gx18, gx19, gx20, gx21, gx22, gx23, gx24, gx25, gx26, gx27, gx28, gx29
	.word	gx0
	.word	gx1
	.word	gx2
	.word	gx3
	.word	gx4
	.word	gx5
	.word	gx6
	.word	gx7
	.word	gx8
	.word	gx9
	.word	gx10
	.word	gx11
	.word	gx12
	.word	gx13
	.word	gx14
	.word	gx15
	.word	gx16
	.word	gx17
	.word	gx18
	.word	gx19
	.word	gx20
	.word	gx21
	.word	gx22
	.word	gx23
	.word	gx24
	.word	gx25
	.word	gx26
	.word	gx27
	.word	gx28
	.word	gx29
