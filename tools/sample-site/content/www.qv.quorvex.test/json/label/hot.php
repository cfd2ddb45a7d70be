[
 {
  "name": "篮球",
  "children": [
   {
    "name": "星河联赛",
    "children": [
     {
      "name": "海城飞鲨",
      "children": []
     },
     {
      "name": "云岭雪豹",
      "children": []
     },
     {
      "name": "金港火凤",
      "children": []
     }
    ]
   },
   {
    "name": "东岸联赛",
    "children": [
     {
      "name": "青川猛犸",
      "children": []
     },
     {
      "name": "白沙海鹰",
      "children": []
     }
    ]
   }
  ]
 },
 {
  "name": "足球",
  "children": [
   {
    "name": "银河超级联赛",
    "children": [
     {
      "name": "江东流星",
      "children": []
     },
     {
      "name": "临海蓝鲸",
      "children": []
     }
    ]
   },
   {
    "name": "北境甲级联赛",
    "children": [
     {
      "name": "北林白鹿",
      "children": []
     },
     {
      "name": "落霞红隼",
      "children": []
     }
    ]
   }
  ]
 },
 {
  "name": "其他",
  "children": [
   {
    "name": "篮球视界",
    "children": []
   },
   {
    "name": "足球周刊",
    "children": []
   }
  ]
 }
]
