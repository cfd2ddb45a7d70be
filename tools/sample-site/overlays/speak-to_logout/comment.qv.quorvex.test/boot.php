{"info": "", "data": {"act": "to_logout"}}
